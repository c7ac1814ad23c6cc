// rotulix-cli speaks one language per run: the same failures of several
// verbs (a usage error, an unknown option, a missing input, a file that is
// no PDF, a roster error, a margin out of range, a server that does not
// answer), a --help page and
// label's success, each read through the real program under a Portuguese
// locale and under C.UTF-8, say the Brazilian Portuguese catalogue's text or
// the English one's, and nothing of the other language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/ProvaDeTeste.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/CliRun.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix {
namespace {

using test::ShellQuote;

struct Saida {
  int exitCode;
  std::string texto;  // standard output, then standard error
};

Saida RodaEm(const std::string& ambiente, const std::string& argumentos,
             const test::TempDir& pasta) {
  const auto erros = pasta.Path() / "erros.txt";
  const test::CommandResult resultado =
      test::RunCommand("env -u LC_ALL -u LC_MESSAGES -u LANGUAGE " + ambiente + " " +
                       ShellQuote(test::CliProgram().string()) + " " + argumentos +
                       " </dev/null 2>" + ShellQuote(erros.string()));
  return {resultado.exitCode, resultado.output + test::ReadFile(erros)};
}

// One run's texts in each language: every text of its language must be
// there, none of the other's.
struct Caso {
  std::string nome;
  std::string argumentos;
  int exitCode;
  std::vector<std::string> portugues;
  std::vector<std::string> ingles;
};

TEST(LabelCliTwoLanguages, EachRunSaysItsLocalesCatalogueAndNothingOfTheOther) {
  test::TempDir pasta;
  const auto q = [](const std::filesystem::path& p) { return ShellQuote(p.string()); };
  const auto prova = pasta.Write("prova.pdf", test::MarkedDocument(1).Build());
  const auto texto = pasta.Write("notas.txt", "not a PDF at all\n");
  const auto logo = pasta.Write("logo.jpg", test::LogoDeTeste());
  const auto repetida = pasta.Write("repetida.csv", "RM,Nome\n7,Ana\n7,Bia\n");
  const auto lista = pasta.Write("lista.csv", "RM,Nome\n7,Ana\n8,Bia\n");
  const auto ausente = pasta.Path() / "ausente.pdf";
  const auto senha = pasta.Write("senha.txt", "uma senha qualquer\n");
  const std::string roster =
      " --turma 9A --disciplina Artes --logo " + q(logo) + " --source " + q(prova) + " --out ";

  const std::vector<Caso> casos = {
      {"usage error",
       "merge " + q(prova),
       2,
       {"rotulix-cli merge: a saída é indicada com --out SAÍDA",
        "uso: rotulix-cli merge --out SAÍDA", "veja 'rotulix-cli merge --help'"},
       {"rotulix-cli merge: the output is named with --out OUT",
        "usage: rotulix-cli merge --out OUT", "try 'rotulix-cli merge --help'"}},
      {"unknown option",
       "info --frobnicate " + q(prova),
       2,
       {"rotulix-cli info: opção desconhecida --frobnicate", "uso: rotulix-cli info ARQUIVO"},
       {"rotulix-cli info: unknown option --frobnicate", "usage: rotulix-cli info FILE"}},
      {"missing input",
       "info " + q(ausente),
       1,
       {"ausente.pdf: não foi possível abrir: "},
       {"ausente.pdf: cannot open: "}},
      {"not a PDF",
       "resave " + q(texto) + " " + q(pasta.Path() / "copia.pdf"),
       1,
       {"notas.txt: não é um PDF (sem o cabeçalho %PDF)"},
       {"notas.txt: not a PDF (no %PDF header)"}},
      {"label's source not a PDF",
       "label --roster " + q(lista) + " --turma 9A --disciplina Artes --logo " + q(logo) +
           " --source " + q(texto) + " --out " + q(pasta.Path() / "nada.pdf"),
       1,
       {"notas.txt: não é um PDF (sem o cabeçalho %PDF)"},
       {"notas.txt: not a PDF (no %PDF header)"}},
      {"roster error",
       "label --roster " + q(repetida) + roster + q(pasta.Path() / "r.pdf"),
       1,
       {"repetida.csv: a lista de alunos não pode ser usada:",
        "linha 3: RM 7 repetido (já na linha 2)"},
       {"repetida.csv: the roster cannot be used:", "line 3: RM 7 repeated (already on line 2)"}},
      {"margin out of range",
       "stamp " + q(prova) + " --out x.pdf --teacher --logo " + q(logo) + " --margin 99",
       2,
       {"--margin não pode ser \"99\": aceita milímetros de 0 a"},
       {"--margin cannot be \"99\": it takes millimetres from 0 to"}},
      {"--help",
       "stamp --help",
       0,
       {"uso: rotulix-cli stamp ENTRADA SAÍDA",
        "Opções:", "-h, --help                  Mostra o uso e as opções, e sai",
        "--logo ARQUIVO.jpg          O logotipo da escola, um arquivo JPEG"},
       {"usage: rotulix-cli stamp IN OUT",
        "Options:", "-h, --help                  Print the usage and the options, and exit",
        "--logo FILE.jpg             The school's logo, a JPEG file"}},
      // Nothing listens on port 1 of the loopback: the remote client's text.
      {"server unreachable",
       "classes --server 127.0.0.1:1 --user ana --password-file " + q(senha),
       1,
       {"Não foi possível conectar ao servidor de aplicação em 127.0.0.1:1: a conexão foi "
        "recusada"},
       {"Cannot connect to the application server at 127.0.0.1:1: the connection was refused"}},
      // Not a terminal: one line per phase, then the success line.
      {"label's success",
       "label --roster " + q(lista) + roster + q(pasta.Path() / "turma.pdf"),
       0,
       {"Etiquetando 2 de 2\n", "Gravando ", "O arquivo foi gravado na pasta"},
       {"Labelling 2 of 2\n", "Writing ", "The file was written in the folder"}},
  };
  for (const Caso& caso : casos) {
    for (const bool emPortugues : {true, false}) {
      const Saida saida =
          RodaEm(emPortugues ? "LANG=pt_BR.UTF-8" : "LANG=C.UTF-8", caso.argumentos, pasta);
      const std::string onde =
          caso.nome + (emPortugues ? " (pt_BR)" : " (C)") + ":\n" + saida.texto;
      EXPECT_EQ(saida.exitCode, caso.exitCode) << onde;
      for (const std::string& esperado : emPortugues ? caso.portugues : caso.ingles) {
        EXPECT_NE(saida.texto.find(esperado), std::string::npos) << esperado << "\n" << onde;
      }
      for (const std::string& outro : emPortugues ? caso.ingles : caso.portugues) {
        EXPECT_EQ(saida.texto.find(outro), std::string::npos) << outro << "\n" << onde;
      }
    }
    std::filesystem::remove(pasta.Path() / "turma.pdf");
  }
}

}  // namespace
}  // namespace rotulix
