// Class lists from spreadsheets: the shapes schools' files come in, and
// the faults that must stop a run before anything is labelled.
#include "app/selecao/ListaDeAlunosCsv.h"

#include <gtest/gtest.h>

#include "tests/support/TempFiles.h"

namespace rotulix::testes {
namespace {

using app::TAlunoDaLista;

TEST(ListaDeAlunosCsvTest, ReadsTheShapesSpreadsheetsWrite) {
  struct Caso {
    const char* nome;
    std::string conteudo;
    std::vector<TAlunoDaLista> esperado;
  };
  const Caso casos[] = {
      {"commas, two columns",
       "RM,Nome\n101,Ana Lima\n102,Bruno Dias\n",
       {{"101", "Ana Lima", ""}, {"102", "Bruno Dias", ""}}},
      {"semicolons with a BOM and CRLF, three columns",
       "\xEF\xBB\xBFRM;Nome;Linha\r\n101;João Conceição;1\r\n102;Bruno Dias;2\r\n",
       {{"101", "João Conceição", "1"}, {"102", "Bruno Dias", "2"}}},
      {"header in other case, no final line end", "rm,NOME,linha\n7,Ana,3", {{"7", "Ana", "3"}}},
      {"quoted name with the separator and doubled quotes",
       "RM,Nome\n1,\"Lima, Ana \"\"Aninha\"\"\"\n",
       {{"1", "Lima, Ana \"Aninha\"", ""}}},
      {"a comma inside a semicolon file needs no quotes",
       "RM;Nome\n1;Lima, Ana\n",
       {{"1", "Lima, Ana", ""}}},
      {"old Mac line ends, blank lines and rows of empty cells",
       "\n\nRM;Nome;Linha\r1;Ana;\r\r;;\r  \r2;Bia;5\r",
       {{"1", "Ana", ""}, {"2", "Bia", "5"}}},
      {"spaces around fields",
       "RM , Nome\n 1 ,  Ana Lima  \n2, \"  Bia \" \n",
       {{"1", "Ana Lima", ""}, {"2", "  Bia ", ""}}},
      {"longest fields",
       "RM;Nome\n" + std::string(10, '9') + ";" +
           [] {
             std::string nome;
             for (int i = 0; i < 300; ++i) nome += "é";
             return nome;
           }() +
           "\n",
       {{std::string(10, '9'),
         [] {
           std::string nome;
           for (int i = 0; i < 300; ++i) nome += "é";
           return nome;
         }(),
         ""}}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    try {
      EXPECT_EQ(app::LeListaDeAlunosCsv(caso.conteudo), caso.esperado);
    } catch (const app::EListaDeAlunos& erro) {
      ADD_FAILURE() << erro.what();
    }
  }
}

TEST(ListaDeAlunosCsvTest, EveryBadRowIsReportedWithItsLineNumber) {
  struct Caso {
    const char* nome;
    std::string conteudo;
    std::vector<std::string> mensagens;
  };
  const Caso casos[] = {
      {"no header", "101,Ana\n", {"linha 1: o cabeçalho deve ser"}},
      {"header with a wrong column", "RM;Aluno\n1;Ana\n", {"linha 1: o cabeçalho deve ser"}},
      {"empty file", "\xEF\xBB\xBF\r\n", {"a lista está vazia"}},
      {"header only", "RM,Nome\n", {"a lista não tem alunos"}},
      {"several bad rows, the good ones between them",
       "RM;Nome;Linha\n1;Ana;1\n2;Bia\n;Caio;3\n4;;4\n5;Duda;5;x\n6;Eva;6\n",
       {"linha 3: 3 campos esperados, 2 encontrados", "linha 4: RM vazio", "linha 5: Nome vazio",
        "linha 6: 3 campos esperados, 4 encontrados"}},
      {"quotes",
       "RM,Nome\n1,\"Ana\n2,\"Bia\"x\n3,Ca\"io\n",
       {"linha 2: aspas sem fechamento", "linha 3: texto depois das aspas",
        "linha 4: aspas dentro de um campo sem aspas"}},
      {"too long",
       "RM,Nome,Linha\n12345678901,Ana,1\n2," + std::string(301, 'b') + ",2\n3,Caio," +
           std::string(101, '9') + "\n",
       {"linha 2: RM com mais de 10 caracteres", "linha 3: Nome com mais de 300 caracteres",
        "linha 4: Linha com mais de 100 caracteres"}},
      {"repeated RM",
       "RM,Nome\n1,Ana\n2,Bia\n1,Caio\n",
       {"linha 4: RM 1 repetido (já na linha 2)"}},
      {"not UTF-8, control characters",
       "RM,Nome\n1,Jo\xE3o\n2,Ana\x01Lima\n",
       {"linha 2: texto que não está em UTF-8", "linha 3: caractere de controle em Nome"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    try {
      app::LeListaDeAlunosCsv(caso.conteudo);
      ADD_FAILURE() << "the list should be refused";
    } catch (const app::EListaDeAlunos& erro) {
      ASSERT_EQ(erro.Mensagens().size(), caso.mensagens.size()) << erro.what();
      for (std::size_t i = 0; i < caso.mensagens.size(); ++i) {
        EXPECT_EQ(erro.Mensagens()[i].rfind(caso.mensagens[i], 0), 0u) << erro.Mensagens()[i];
      }
    }
  }
}

TEST(ListaDeAlunosCsvTest, MessagesAndFilesAreBounded) {
  // A file of bad rows: a bounded number of messages, each short.
  std::string ruim = "RM,Nome\n";
  for (int i = 0; i < 5000; ++i) ruim += std::string(200, 'x') + "\n";
  try {
    app::LeListaDeAlunosCsv(ruim);
    ADD_FAILURE() << "the list should be refused";
  } catch (const app::EListaDeAlunos& erro) {
    ASSERT_EQ(erro.Mensagens().size(), app::kMaximoMensagensLista + 1);
    EXPECT_EQ(erro.Mensagens().back(), "... e mais 4980 problema(s)");
    for (const std::string& mensagem : erro.Mensagens()) EXPECT_LT(mensagem.size(), 100u);
  }

  test::TempDir pasta;
  const auto grande =
      pasta.Write("grande.csv", "RM,Nome\n" + std::string(app::kTamanhoMaximoListaCsv, ' '));
  EXPECT_THROW(app::LeArquivoListaDeAlunos(grande), app::EListaDeAlunos);
  EXPECT_THROW(app::LeArquivoListaDeAlunos(pasta.Path() / "nao-existe.csv"), app::EListaDeAlunos);
  const auto boa = pasta.Write("boa.csv", "RM;Nome\n1;Ana\n");
  EXPECT_EQ(app::LeArquivoListaDeAlunos(boa).size(), 1u);
}

}  // namespace
}  // namespace rotulix::testes
