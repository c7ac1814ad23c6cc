#pragma once

#include <QMessageBox>
#include <QString>
#include <exception>
#include <string>
#include <vector>

class QWidget;

namespace rotulix::ui {

// A message box owned by a window, with the caption and icon the program
// names for each message. Line breaks written as "\r" show as new lines.
void MostraMensagem(QWidget* dono, const QString& texto, const QString& titulo,
                    QMessageBox::Icon icone, const QString& detalhes = {});
void MostraMensagem(QWidget* dono, const std::string& texto, const QString& titulo,
                    QMessageBox::Icon icone);

// A question before a job whose answer is to go on or to go back: the
// buttons "Gerar assim mesmo" and "Voltar", the default (and Esc). True
// when the user chose to go on. nome is the box's object name.
bool PerguntaGerarAssimMesmo(QWidget* dono, const QString& nome, const QString& titulo,
                             const QString& texto);

// Lines for a "Detalhes" part, at most `maximo` of them (the rest counted
// on a last line), so that a hostile file never fills a message box.
QString LinhasDeDetalhes(const std::vector<std::string>& linhas, std::size_t maximo = 20);

// A message whose answer is to open the folder a file is in: the buttons
// "Abrir a pasta" and "OK" (the default). True when the user chose to open
// the folder.
bool PerguntaAbrirPasta(QWidget* dono, const QString& texto, const QString& titulo,
                        QMessageBox::Icon icone);

// Asks whether to create a folder that is not there, and creates it (with
// the folders above it). True when the folder is there afterwards; a
// refusal of the system is told, with its text under "Detalhes".
bool CriaPastaSeFaltar(QWidget* dono, const QString& pasta);

// What a window does with an error nobody handled: a message box with the
// error's text, the program's name as caption and the error icon; an
// error told in the user's words keeps its technical text under "Detalhes".
void MostraErroPadrao(QWidget* dono, const std::exception& erro);

// Runs a handler of a window; an error it raises goes to MostraErroPadrao
// (the window stays usable). Returns false when the handler failed.
template <typename F>
bool ComTratamentoPadrao(QWidget* dono, F&& manipulador) {
  try {
    manipulador();
    return true;
  } catch (const std::exception& erro) {
    MostraErroPadrao(dono, erro);
    return false;
  }
}

}  // namespace rotulix::ui
