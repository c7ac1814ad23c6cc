#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "app/selecao/ListaDeAlunosCsv.h"

class QLineEdit;

namespace rotulix::ui {

// What the window works with when there is no application server: the
// students of a class list file, the class and subject texts the labels
// print, and the logo's JPEG bytes.
struct TTrabalhoComLista {
  QString arquivoLista;
  std::vector<app::TAlunoDaLista> alunos;
  platform::TextEncoding codificacao = platform::TextEncoding::Utf8;
  std::string turma;
  std::string disciplina;
  QString arquivoLogotipo;
  std::string logotipo;
};

// "Lista de alunos": the class list file (CSV, as a spreadsheet saves it),
// the class and subject texts and the logo file, each checked when the
// user confirms; a problem is told naming the file, and the dialog stays.
// The last choices are remembered.
class TF_ListaDeAlunos : public QDialog {
  Q_OBJECT
 public:
  explicit TF_ListaDeAlunos(QWidget* dono = nullptr);

  const std::optional<TTrabalhoComLista>& Trabalho() const { return FTrabalho; }

  void btnContinuarClick();

 private:
  QLineEdit* CampoDeArquivo(const char* nome, const QString& filtro, const char* chave);
  QString Escolhe(const QString& titulo, const QString& filtro, const QString& atual);

  QLineEdit* EditLista;
  QLineEdit* EditTurma;
  QLineEdit* EditDisciplina;
  QLineEdit* EditLogotipo;
  std::optional<TTrabalhoComLista> FTrabalho;
};

}  // namespace rotulix::ui
