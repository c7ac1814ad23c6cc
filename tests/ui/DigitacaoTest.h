#pragma once

#include <QObject>
#include <memory>

#include "tests/remote/support/ServidorDeTeste.h"

namespace rotulix::test {

// What the user types is not lost nor sent twice: a refused password
// leaves its field (in the first sign-in and in the one a lost session
// asks for) so that the next one signs in at the next try; the text typed
// where a lookup opens from, and what is typed once it is open, goes to
// its first search field and is searched; the shift is matched accents
// aside.
class DigitacaoTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void SenhaErradaDepoisCerta_data();
  void SenhaErradaDepoisCerta();
  void ServidorForaDoArNaoRecusaASenha();
  void ConsultaAbreComODigitadoNoCampo_data();
  void ConsultaAbreComODigitadoNoCampo();
  void DigitadoAoAbrirEBuscado_data();
  void DigitadoAoAbrirEBuscado();
  void TurnoSemAcentos_data();
  void TurnoSemAcentos();

 private:
  std::unique_ptr<TServidorDeTeste> FServidor;
};

}  // namespace rotulix::test
