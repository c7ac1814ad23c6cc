#pragma once

#include <QObject>
#include <memory>

#include "app/ui/IdiomaDaJanela.h"
#include "tests/remote/support/ServidorDeTeste.h"

namespace rotulix::test {

// The window's language, chosen from the locale the test runs under
// (ROTULIX_IDIOMA_ESPERADO says which the test expects: "en" or "pt"):
// the catalogues found beside the built program, the main window's and the
// sign-in form's texts, and Qt's own buttons, as the user reads them.
class IdiomaTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void IdiomaDaLocalidade_data();
  void IdiomaDaLocalidade();
  void FormularioDeEntrada();
  void JanelaPrincipal();
  void BotoesDoQt();

 private:
  bool Ingles() const { return FIdioma == ui::TIdioma::Ingles; }

  std::unique_ptr<TServidorDeTeste> FServidor;
  ui::TIdioma FIdioma = ui::TIdioma::Portugues;
};

}  // namespace rotulix::test
