#pragma once

#include <QObject>
#include <memory>

#include "tests/remote/support/ServidorDeTeste.h"

namespace rotulix::test {

// The class and subject lookups: the first search, the "Professor" column
// rule, the keys, "%%" for nothing chosen and the empty grid.
class ConsultasTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void TurmasMostraTudoAoAbrir_data();
  void TurmasMostraTudoAoAbrir();
  void TeclasEBotoes_data();
  void TeclasEBotoes();
  void F9BuscaEEnterEscolhe();
  void EnterEscolheOQueFoiDigitado_data();
  void EnterEscolheOQueFoiDigitado();
  void NadaEncontrado();
  void NomeInterno();
  void DisciplinasDaTurma();

 private:
  std::unique_ptr<TServidorDeTeste> FServidor;
};

}  // namespace rotulix::test
