/*
 * Builds the modal message and question boxes of the window layer and turns the button pressed
 * into a plain bool or nothing. Error reporting funnels into the QString form of MostraMensagem,
 * which the std::string form, the folder creation and the default error handler all call. Nothing
 * is kept between calls: each box lives on the stack and its exec() blocks until the user answers.
 */
#include "app/ui/Mensagens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStringList>
#include <filesystem>
#include <system_error>

#include "app/job/ErroExplicado.h"

namespace rotulix::ui {

namespace {

// The pair "\r\n" is replaced before the lone '\r'; in the other order it would become two line
// breaks. "a\r\nb\rc" comes out as "a\nb\nc".
QString ComQuebras(QString texto) {
  return texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
}

}  // namespace

void MostraMensagem(QWidget* dono, const QString& texto, const QString& titulo,
                    QMessageBox::Icon icone, const QString& detalhes) {
  QMessageBox caixa(icone, titulo, ComQuebras(texto), QMessageBox::Ok, dono);
  caixa.setObjectName(QStringLiteral("CaixaDeMensagem"));
  // Setting a detailed text makes Qt add its button for showing the details, so a message without
  // details gets none.
  if (!detalhes.isEmpty()) caixa.setDetailedText(ComQuebras(detalhes));
  caixa.exec();
}

void MostraMensagem(QWidget* dono, const std::string& texto, const QString& titulo,
                    QMessageBox::Icon icone) {
  MostraMensagem(dono, QString::fromStdString(texto), titulo, icone);
}

bool PerguntaGerarAssimMesmo(QWidget* dono, const QString& nome, const QString& titulo,
                             const QString& texto) {
  QMessageBox pergunta(QMessageBox::Question, titulo, ComQuebras(texto),
                       QMessageBox::Yes | QMessageBox::No, dono);
  pergunta.setObjectName(nome);
  // Both Enter and Esc lead to No, so going on takes a deliberate choice.
  pergunta.setDefaultButton(QMessageBox::No);
  pergunta.setEscapeButton(QMessageBox::No);
  // Only the captions change; the buttons keep their Yes and No roles, which the result of exec()
  // is compared with.
  pergunta.button(QMessageBox::Yes)
      ->setText(QCoreApplication::translate("rotulix::ui::Mensagens", "&Gerar assim mesmo"));
  pergunta.button(QMessageBox::No)
      ->setText(QCoreApplication::translate("rotulix::ui::Mensagens", "&Voltar"));
  return pergunta.exec() == QMessageBox::Yes;
}

// With 23 lines and a maximo of 20, the result has 20 lines and then "… e mais 3"; with exactly 20
// there is no extra line. An empty list gives an empty string, which MostraMensagem treats as no
// details.
QString LinhasDeDetalhes(const std::vector<std::string>& linhas, std::size_t maximo) {
  QStringList texto;
  for (std::size_t i = 0; i < linhas.size() && i < maximo; ++i) {
    // Cuts each line to 300 QChars, since a limit on the number of lines alone would still let one
    // huge line through.
    texto << QString::fromStdString(linhas[i]).left(300);
  }
  if (linhas.size() > maximo)
    texto << QCoreApplication::translate("rotulix::ui::Mensagens", "… e mais %1")
                 .arg(linhas.size() - maximo);
  return texto.join('\n');
}

bool PerguntaAbrirPasta(QWidget* dono, const QString& texto, const QString& titulo,
                        QMessageBox::Icon icone) {
  QMessageBox caixa(icone, titulo, ComQuebras(texto), QMessageBox::Ok, dono);
  caixa.setObjectName(QStringLiteral("CaixaDeMensagem"));
  QPushButton* abrir =
      caixa.addButton(QCoreApplication::translate("rotulix::ui::Mensagens", "Abrir a &pasta"),
                      QMessageBox::ActionRole);
  abrir->setObjectName(QStringLiteral("BotaoAbrirPasta"));
  caixa.setDefaultButton(QMessageBox::Ok);
  caixa.setEscapeButton(QMessageBox::Ok);
  caixa.exec();
  // The added button has no StandardButton value, so the answer is read from clickedButton() and
  // not from what exec() returns.
  return caixa.clickedButton() == abrir;
}

bool CriaPastaSeFaltar(QWidget* dono, const QString& pasta) {
  const QFileInfo info(pasta);
  // A folder already there is accepted without a question.
  if (info.isDir()) return true;
  QMessageBox pergunta(QMessageBox::Question,
                       QCoreApplication::translate("rotulix::ui::Mensagens", "Pasta nova"),
                       QCoreApplication::translate("rotulix::ui::Mensagens",
                                                   "A pasta \"%1\" não existe. Criá-la em \"%2\"?")
                           .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath())),
                       QMessageBox::Yes | QMessageBox::No, dono);
  pergunta.setObjectName(QStringLiteral("PerguntaCriarPasta"));
  pergunta.button(QMessageBox::Yes)
      ->setText(QCoreApplication::translate("rotulix::ui::Mensagens", "&Criar a pasta"));
  pergunta.button(QMessageBox::No)
      ->setText(QCoreApplication::translate("rotulix::ui::Mensagens", "&Voltar"));
  pergunta.setDefaultButton(QMessageBox::Yes);
  pergunta.setEscapeButton(QMessageBox::No);
  if (pergunta.exec() != QMessageBox::Yes) return false;
  std::error_code erro;
  // The error_code form reports a refusal through erro instead of throwing a filesystem_error, so
  // it can be told below.
  std::filesystem::create_directories(pasta.toStdString(), erro);
  // A fresh QFileInfo is needed, as info may have cached the state from before the creation.
  // Success requires both no error and a folder really standing at that path.
  if (!erro && QFileInfo(pasta).isDir()) return true;
  MostraMensagem(
      dono,
      QCoreApplication::translate("rotulix::ui::Mensagens",
                                  "Não foi possível criar a pasta \"%1\". Escolha outra pasta, ou "
                                  "peça a quem cuida do computador acesso a esta.")
          .arg(info.fileName()),
      QCoreApplication::translate("rotulix::ui::Mensagens", "Atenção"), QMessageBox::Warning,
      pasta + QStringLiteral(": ") +
          (erro ? QString::fromStdString(erro.message())
                : QCoreApplication::translate("rotulix::ui::Mensagens", "não é uma pasta")));
  return false;
}

// The cast gives null for an error that is not an EErroExplicado; the box then shows what() alone,
// with no details.
void MostraErroPadrao(QWidget* dono, const std::exception& erro) {
  const auto* explicado = dynamic_cast<const app::EErroExplicado*>(&erro);
  MostraMensagem(dono, QString::fromUtf8(erro.what()), QStringLiteral("Rotulix"),
                 QMessageBox::Critical,
                 explicado ? QString::fromStdString(explicado->Detalhes()) : QString());
}

}  // namespace rotulix::ui
