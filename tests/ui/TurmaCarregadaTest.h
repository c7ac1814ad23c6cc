#pragma once

#include <QObject>
#include <memory>

#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/ui/JanelaPrincipalTest.h"

namespace rotulix::test {

// What the window shows of a class comes from the server's answer for it:
// a lost session or an unknown code leaves no class of before behind, a
// failed call keeps the selection, the add buttons add, and before the job
// every row's class is checked against the server.
class TurmaCarregadaTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void SessaoPerdidaNaoDeixaATurmaAnterior_data();
  void SessaoPerdidaNaoDeixaATurmaAnterior();
  void TurmaTrocadaNoServidorParaOJob();
  void SelecaoSobreviveAUmaChamadaQueFalhou();
  void BotoesDeAdicionarSomamASelecao();
  void CampoTurma_data();
  void CampoTurma();

 private:
  std::unique_ptr<TServidorDeTeste> FServidor;
  TVisualizadorDeTeste FVisualizador;
};

}  // namespace rotulix::test
