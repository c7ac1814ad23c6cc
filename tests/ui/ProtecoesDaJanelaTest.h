#pragma once

#include <QObject>
#include <memory>

#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/ui/JanelaPrincipalTest.h"

namespace rotulix::test {

// What keeps the main window from mislabelling or stranding the teacher:
// the class on every copy, a lost session taken up again, problems found
// before the job, a window that fits the screen, every control reachable
// and named, and the class list road without a server.
class ProtecoesDaJanelaTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void CadaCopiaComATurmaDoAluno_data();
  void CadaCopiaComATurmaDoAluno();
  void TurmasMisturadasSoDePropositoNoMesmoPdf();
  void ConteudoCobertoSoDeProposito_data();
  void ConteudoCobertoSoDeProposito();
  void SessaoPerdidaVoltaAEntrar_data();
  void SessaoPerdidaVoltaAEntrar();
  void ProblemasAntesDoJob_data();
  void ProblemasAntesDoJob();
  void PdfProtegidoPedeASenhaEOJobAUsa();
  void CabeNaTela();
  void TecladoEAcessibilidade();
  void ListaDeAlunosSemServidor();

 private:
  std::unique_ptr<TServidorDeTeste> FServidor;
  TVisualizadorDeTeste FVisualizador;
};

}  // namespace rotulix::test
