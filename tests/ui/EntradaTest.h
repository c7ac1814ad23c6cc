#pragma once

#include <QObject>
#include <memory>

#include "tests/remote/support/ServidorDeTeste.h"

namespace rotulix::test {

// Start-up and sign-in: refused and accepted credentials, the empty
// password, cancelling, the title for staff and for a teacher, and the
// version label.
class EntradaTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void RecusadaDepoisAceita();
  void SenhaVaziaNaoFazNadaEEscCancela();
  void CancelarNaoEntraMesmoComSenhaCerta();
  void EnterNaSenhaEntra();
  void TituloDepoisDaEntrada_data();
  void TituloDepoisDaEntrada();
  void RotuloDeVersao();

 private:
  std::unique_ptr<TServidorDeTeste> FServidor;
};

}  // namespace rotulix::test
