// rotulix-cli speaks the language of the user's locale: the same roster
// error, read through the real program, in Portuguese under a Portuguese
// locale and in English under C.UTF-8 and the other locales, installed or
// not; the catalogues found beside the program, as an installed one finds
// them.
#include <gtest/gtest.h>

#include "tests/app/ProvaDeTeste.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/CliRun.h"
#include "tests/support/OneLineExam.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix {
namespace {

using test::ShellQuote;

TEST(LabelCliLanguage, ARosterErrorInTheLocalesLanguage) {
  test::TempDir pasta;
  const auto lista = pasta.Write("lista.csv", "RM,Nome\n7,Ana\n7,Bia\n");
  const auto logo = pasta.Write("logo.jpg", test::LogoDeTeste());
  const auto prova = pasta.Write("prova.pdf", test::MarkedDocument(1).Build());
  const std::string rotulo = " label --roster " + ShellQuote(lista.string()) +
                             " --turma 9A --disciplina Artes --logo " + ShellQuote(logo.string()) +
                             " --source " + ShellQuote(prova.string()) + " --out " +
                             ShellQuote((pasta.Path() / "saida.pdf").string());
  const std::string portugues = "linha 3: RM 7 repetido (já na linha 2)";
  const std::string ingles = "line 3: RM 7 repeated (already on line 2)";
  struct Caso {
    const char* ambiente;
    const std::string& esperado;
  };
  const Caso casos[] = {
      {"LANG=pt_BR.UTF-8", portugues},
      {"LANG=pt_PT.UTF-8", portugues},
      {"LANG=C LC_MESSAGES=pt_BR.UTF-8", portugues},
      {"LANG=C.UTF-8", ingles},
      {"LANG=en_US.UTF-8", ingles},
      {"LANG=fr_FR.UTF-8", ingles},
      {"LANG=pt_BR.UTF-8 LC_ALL=C", ingles},
  };
  for (const Caso& caso : casos) {
    const auto erros = pasta.Path() / "erros.txt";
    const test::CommandResult resultado =
        test::RunCommand(std::string("env -u LC_ALL -u LC_MESSAGES -u LANGUAGE -u ROTULIX_LOCALEDIR ") + caso.ambiente +
                         " " + ShellQuote(test::CliProgram().string()) + rotulo + " </dev/null 2>" +
                         ShellQuote(erros.string()));
    const std::string texto = test::ReadFile(erros);
    EXPECT_EQ(resultado.exitCode, 1) << caso.ambiente;
    EXPECT_NE(texto.find(caso.esperado), std::string::npos) << caso.ambiente << ":\n" << texto;
  }
}

}  // namespace
}  // namespace rotulix
