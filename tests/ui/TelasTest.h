#pragma once

#include <QObject>
#include <memory>

#include "tests/remote/support/ServidorDeTeste.h"

namespace rotulix::test {

// The windows on the screen this run has (CTest runs it on 1024 x 600,
// 1366 x 768, 1366 x 768 at scale 1.5 and 1920 x 1080 at scale 2): every
// dialog opens within the screen's available area with its controls in
// sight, a dialog whose content is larger than the screen scrolls, and the
// selected students' class and subject stay in sight in their list.
class TelasTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void DialogosCabem_data();
  void DialogosCabem();
  void ConteudoMaiorQueATelaRola();
  void TurmaEDisciplinaDosSelecionadosAVista_data();
  void TurmaEDisciplinaDosSelecionadosAVista();

 private:
  std::unique_ptr<TServidorDeTeste> FServidor;
};

}  // namespace rotulix::test
