#pragma once

#include <QObject>
#include <memory>

#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/ui/JanelaPrincipalTest.h"

namespace rotulix::test {

// The window's messages in the teacher's terms (the cause first, the
// program's and the library's texts under "Detalhes") and the habits it
// keeps: the name and folder the save dialog offers, the per-student
// folder made when missing, the last user, class and subject, the file's
// place when no viewer opens it, and a class list changed from the window.
class MensagensEHabitosTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void ACausaPrimeiro_data();
  void ACausaPrimeiro();
  void DialogoDeSalvarSugereNomeEPasta();
  void PastaPorAlunoCriadaDepoisDaPergunta();
  void UsuarioTurmaEDisciplinaLembrados();
  void SemVisualizadorDizOndeEstaOArquivo();
  void ListaDeAlunosTrocadaNaJanela();

 private:
  std::unique_ptr<TServidorDeTeste> FServidor;
  TVisualizadorDeTeste FVisualizador;
};

}  // namespace rotulix::test
