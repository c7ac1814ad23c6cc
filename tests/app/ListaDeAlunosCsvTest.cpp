// Class lists from spreadsheets: the shapes schools' files come in, and
// the faults that must stop a run before anything is labelled.
#include "app/selecao/ListaDeAlunosCsv.h"

#include <gtest/gtest.h>

#include "tests/support/SpreadsheetSavings.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

using app::TAlunoDaLista;

// Runs each text through LeListaDeAlunosCsv and compares the whole vector, so a pupil lost, added
// or out of order fails the case as surely as a wrong field.
TEST(ListaDeAlunosCsvTest, ReadsTheShapesSpreadsheetsWrite) {
  struct Caso {
    const char* nome;
    std::string conteudo;
    // Fields stand in the order RM, Nome, Linha; Linha is the empty string both when the file has
    // no such column and when its cell is blank.
    std::vector<TAlunoDaLista> esperado;
  };
  // The old Mac case mixes line ends: two line feeds before the header, then carriage returns. The
  // blank line, ";;" and the row of two spaces yield no pupil, so only Ana and Bia remain. In the
  // case of spaces around fields, blanks outside the quotes go and those inside stay, which gives
  // "  Bia ".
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
             // 300 letters of two bytes each in UTF-8 make a 600-byte name, so this case passes
             // only if the limit counts characters and not bytes. The refused side, 301 letters,
             // is in EveryBadRowIsReportedWithItsLineNumber.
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
      // Catching inside the loop turns a refusal into a failure that carries the reader's message,
      // and the remaining cases still run.
      ADD_FAILURE() << erro.what();
    }
  }
}

// Saves one table in each of the helper's ways and reads it back with Detect, checking both the
// encoding reported and the pupils.
TEST(ListaDeAlunosCsvTest, ReadsTheEncodingsSpreadsheetsSaveIn) {
  const std::vector<std::string>& nomes = test::NamesEverySavingHolds();
  std::vector<std::vector<std::string>> tabela = {{"RM", "Nome", "Linha"}};
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    // Counting from the index keeps the RMs distinct, since a repeated RM would make the reader
    // refuse the list. The third name becomes RM 102, Linha 3.
    tabela.push_back({std::to_string(100 + i), nomes[i], std::to_string(i + 1)});
  }
  for (const test::SpreadsheetSaving& salvo : test::SpreadsheetSavings()) {
    SCOPED_TRACE(salvo.how);
    const std::string bytes = test::SaveTable(salvo, tabela);
    ASSERT_FALSE(bytes.empty());
    const app::TListaDeAlunos lista = app::LeListaDeAlunos(bytes, platform::EncodingChoice::Detect);
    EXPECT_STREQ(platform::EncodingName(lista.codificacao), salvo.readAs);
    // Must stop the test when it fails: the loop below indexes lista.alunos by the positions of
    // nomes.
    ASSERT_EQ(lista.alunos.size(), nomes.size());
    for (std::size_t i = 0; i < nomes.size(); ++i) {
      EXPECT_EQ(lista.alunos[i],
                (app::TAlunoDaLista{std::to_string(100 + i), nomes[i], std::to_string(i + 1)}));
    }
  }
}

TEST(ListaDeAlunosCsvTest, TextTheEncodingCannotReadIsABadRow) {
  // Byte E3 is ã in Windows-1252, but in UTF-8 it opens a three-byte sequence that the following
  // "o" cannot continue. The same bytes are therefore refused as UTF-8 in the table and read as
  // "João" at the end.
  const std::string cp1252 = "RM;Nome\r\n1;Jo\xE3o\r\n2;Ana\r\n";
  struct Caso {
    const char* nome;
    std::string bytes;
    platform::EncodingChoice codificacao;
    std::vector<std::string> mensagens;
  };
  // The UTF-16 text holds zero bytes, so its length is passed: 2 for the mark, 16 for the header
  // line and 8 for each row, 34 in all. Its literals are split by line because "\0" followed
  // directly by "1" would be read as the single escape "\01". The bytes 00 D8 are the unit D800, a
  // high surrogate with a line feed after it instead of its low half.
  const Caso casos[] = {
      // UTF-8 rows in a file that is not UTF-8 would be read as other
      // letters ("JoÃ£o"): they are named, not guessed.
      {"UTF-8 rows among Windows-1252 ones",
       "RM,Nome\n1,Jo\xC3\xA3o\n2,Jos\xE9\n3,Ana\n4,Zo\xC3\xAB\n",
       platform::EncodingChoice::Detect,
       {"linha 2: texto que não está em Windows-1252",
        "linha 5: texto que não está em Windows-1252"}},
      {"a byte Windows-1252 leaves undefined",
       "RM,Nome\n1,Jo\x8Fo\n2,Ana\n",
       platform::EncodingChoice::Detect,
       {"linha 2: texto que não está em Windows-1252"}},
      {"Windows-1252 read as UTF-8 because asked",
       cp1252,
       platform::EncodingChoice::Utf8,
       {"linha 2: texto que não está em UTF-8"}},
      {"an unpaired surrogate in UTF-16",
       std::string("\xFF\xFE"
                   "R\0M\0,\0N\0o\0m\0e\0\n\0"
                   "1\0,\0\x00\xD8\n\0"
                   "2\0,\0A\0\n\0",
                   34),
       platform::EncodingChoice::Detect,
       {"linha 2: texto que não está em UTF-16"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    try {
      app::LeListaDeAlunos(caso.bytes, caso.codificacao);
      ADD_FAILURE() << "the list should be refused";
    } catch (const app::EListaDeAlunos& erro) {
      ASSERT_EQ(erro.Mensagens().size(), caso.mensagens.size()) << erro.what();
      for (std::size_t i = 0; i < caso.mensagens.size(); ++i) {
        // rfind from position 0 can match only at the very start, so this is a prefix test: the
        // table fixes the line number and the problem, and leaves the rest of the wording free.
        EXPECT_EQ(erro.Mensagens()[i].rfind(caso.mensagens[i], 0), 0u) << erro.Mensagens()[i];
      }
    }
  }
  // Asked for, Windows-1252 reads what it holds, even letters that look
  // like UTF-8 to a detector.
  const app::TListaDeAlunos lida =
      app::LeListaDeAlunos("RM,Nome\n1,\xC3\xA3\n", platform::EncodingChoice::Windows1252);
  // C3 A3 is ã in UTF-8, yet the explicit choice wins over detection and each byte becomes a
  // letter of its own.
  EXPECT_EQ(lida.alunos.at(0).Nome, "Ã£");
  EXPECT_EQ(app::LeListaDeAlunos(cp1252, platform::EncodingChoice::Windows1252).alunos.at(0).Nome,
            "João");
}

// Each refused list must give exactly the expected messages, in file order, and good rows must
// give none.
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
      {"a byte Windows-1252 leaves undefined, control characters",
       "RM,Nome\n1,Jo\x81o\n2,Ana\x01Lima\n",
       {"linha 2: texto que não está em Windows-1252", "linha 3: caractere de controle em Nome"}},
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
  // 5000 rows with one field where two are expected, each a problem of its own.
  for (int i = 0; i < 5000; ++i) ruim += std::string(200, 'x') + "\n";
  try {
    app::LeListaDeAlunosCsv(ruim);
    ADD_FAILURE() << "the list should be refused";
  } catch (const app::EListaDeAlunos& erro) {
    // The extra message is the closing count: 5000 problems less the 4980 it mentions leaves 20
    // listed one by one, so a change to kMaximoMensagensLista must change that text too.
    ASSERT_EQ(erro.Mensagens().size(), app::kMaximoMensagensLista + 1);
    EXPECT_EQ(erro.Mensagens().back(), "... e mais 4980 problema(s)");
    // Shorter than the 200 letters of a row, so a message cannot repeat the whole row.
    for (const std::string& mensagem : erro.Mensagens()) EXPECT_LT(mensagem.size(), 100u);
  }

  test::TempDir pasta;
  // The header's 8 bytes come on top of kTamanhoMaximoListaCsv spaces, which puts the file 8 bytes
  // over that size.
  const auto grande =
      pasta.Write("grande.csv", "RM,Nome\n" + std::string(app::kTamanhoMaximoListaCsv, ' '));
  EXPECT_THROW(app::LeArquivoListaDeAlunos(grande), app::EListaDeAlunos);
  // A file that cannot be opened arrives as the same exception type as a bad list, so one catch
  // covers both.
  EXPECT_THROW(app::LeArquivoListaDeAlunos(pasta.Path() / "nao-existe.csv"), app::EListaDeAlunos);
  // The counterpart of the two refusals: the same function does read a small, well-formed file.
  const auto boa = pasta.Write("boa.csv", "RM;Nome\n1;Ana\n");
  EXPECT_EQ(app::LeArquivoListaDeAlunos(boa).alunos.size(), 1u);
}

}  // namespace
}  // namespace rotulix::test
