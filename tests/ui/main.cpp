// The window tests: one QtTest class per window family, chosen by the first
// argument so that CTest runs each as its own test.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/ui/DialogosNaTela.h"
#include "app/ui/EstiloAmetista.h"
#include "app/ui/Traducoes.h"
#include "tests/ui/ConsultasTest.h"
#include "tests/ui/DigitacaoTest.h"
#include "tests/ui/EntradaTest.h"
#include "tests/ui/IdiomaTest.h"
#include "tests/ui/JanelaPrincipalTest.h"
#include "tests/ui/MensagensEHabitosTest.h"
#include "tests/ui/ProtecoesDaJanelaTest.h"
#include "tests/ui/TelasTest.h"
#include "tests/ui/TurmaCarregadaTest.h"

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "uso: %s "
                 "Entrada|Consultas|Digitacao|JanelaPrincipal|ProtecoesDaJanela|MensagensEHabitos|"
                 "TurmaCarregada|Telas|Idioma [opções do QtTest]\n",
                 argv[0]);
    return 2;
  }
  // The program's preferences go to a folder of this run, never the user's.
  QTemporaryDir configuracao;
  setenv("XDG_CONFIG_HOME", configuracao.path().toLocal8Bit().constData(), 1);
  QApplication aplicacao(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("rotulix"));
  QApplication::setApplicationName(QStringLiteral("rotulix-desktop"));
  // The windows are tested, and photographed, in the program's own look.
  rotulix::ui::AplicaEstiloAmetista(aplicacao);
  rotulix::ui::MantemDialogosNaTela(aplicacao);
  const char* nome = argv[1];
  // The language test chooses the window's language itself, as the program does.
  if (std::strcmp(nome, "Idioma") != 0 && !rotulix::ui::CarregaTraducoesDoQt(aplicacao)) {
    std::fprintf(stderr, "as traduções do Qt (qt6-translations-l10n) não estão instaladas\n");
    return 2;
  }

  std::unique_ptr<QObject> teste;
  if (std::strcmp(nome, "Entrada") == 0) teste = std::make_unique<rotulix::test::EntradaTest>();
  if (std::strcmp(nome, "Consultas") == 0) teste = std::make_unique<rotulix::test::ConsultasTest>();
  if (std::strcmp(nome, "Digitacao") == 0) teste = std::make_unique<rotulix::test::DigitacaoTest>();
  if (std::strcmp(nome, "JanelaPrincipal") == 0) {
    teste = std::make_unique<rotulix::test::JanelaPrincipalTest>();
  }
  if (std::strcmp(nome, "ProtecoesDaJanela") == 0) {
    teste = std::make_unique<rotulix::test::ProtecoesDaJanelaTest>();
  }
  if (std::strcmp(nome, "MensagensEHabitos") == 0) {
    teste = std::make_unique<rotulix::test::MensagensEHabitosTest>();
  }
  if (std::strcmp(nome, "TurmaCarregada") == 0) {
    teste = std::make_unique<rotulix::test::TurmaCarregadaTest>();
  }
  if (std::strcmp(nome, "Telas") == 0) teste = std::make_unique<rotulix::test::TelasTest>();
  if (std::strcmp(nome, "Idioma") == 0) teste = std::make_unique<rotulix::test::IdiomaTest>();
  if (!teste) {
    std::fprintf(stderr, "teste desconhecido: %s\n", nome);
    return 2;
  }
  argv[1] = argv[0];
  return QTest::qExec(teste.get(), argc - 1, argv + 1);
}
