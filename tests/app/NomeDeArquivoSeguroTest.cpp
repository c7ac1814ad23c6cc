// File names made from students' names: every file system must accept
// them, and two students must never share one.
#include "app/job/NomeDeArquivoSeguro.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/job/ArquivosPorAluno.h"
#include "app/selecao/SequenciaUtf8.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

// Tries the naming rules in two layers: a function that turns arbitrary text into one legal file
// name, and an object that remembers the names it gave and hands out a new one on each request.
// The function is run over a table of texts and results, then over texts far beyond the size
// limit. The last test closes the chain: it builds names from student records and creates the
// files in a temporary folder, so the rules meet a real file system.
TEST(NomeDeArquivoSeguroTest, ReplacesOrDropsWhatAFileSystemRefuses) {
  struct Caso {
    std::string texto;
    std::string esperado;
  };
  // Each malformed byte gives its own underscore, so the three-byte surrogate becomes three.
  // Device names match in any case and by the part before the first dot: LPT9.a.b is prefixed,
  // COM10 is not. The text with a NUL carries its length, since a plain literal would end there.
  const Caso casos[] = {
      {"3 - João Conceição", "3 - João Conceição"},
      {"Ana/Lima\\Souza", "Ana_Lima_Souza"},
      {"a<b>c:d\"e|f?g*h", "a_b_c_d_e_f_g_h"},
      {"tab\there\nnl\x7F", "tab_here_nl_"},
      {std::string("nul\0byte", 8), "nul_byte"},
      {"   Ana. . ", "Ana"},
      {"..", "_"},
      {"", "_"},
      {"/", "_"},
      {"CON", "_CON"},
      {"nul.txt", "_nul.txt"},
      {"Com1 ", "_Com1"},
      {"LPT9.a.b", "_LPT9.a.b"},
      {"CONSOLE", "CONSOLE"},
      {"COM10", "COM10"},
      {"caf\xC3", "caf_"},        // a cut sequence
      {"\xC0\xAF", "__"},         // an overlong '/'
      {"\xED\xA0\x80x", "___x"},  // a surrogate
      {"\xF0\x9F\x98\x80 ok", "\xF0\x9F\x98\x80 ok"},
  };
  for (const Caso& caso : casos) {
    EXPECT_EQ(app::NomeDeArquivoSeguro(caso.texto), caso.esperado) << caso.texto;
  }
}

TEST(NomeDeArquivoSeguroTest, LongNamesAreCutOnACharacterBoundary) {
  // The units take 1, 2, 3 and 4 bytes, so the size limit can fall inside a character.
  for (const std::string unidade : {"a", "é", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
    std::string longo;
    while (longo.size() < 1000) longo += unidade;
    const std::string nome = app::NomeDeArquivoSeguro(longo);
    EXPECT_LE(nome.size(), app::kTamanhoNomeDeArquivo) << unidade;
    // Backing up to a boundary drops at most 3 bytes of a 4-byte character, so a much shorter
    // result means too much was cut.
    EXPECT_GT(nome.size(), app::kTamanhoNomeDeArquivo - 5) << unidade;
    EXPECT_TRUE(app::Utf8Valido(nome)) << unidade;
  }
  // The underscore put before a device name counts towards the limit too.
  EXPECT_LE(app::NomeDeArquivoSeguro("CON." + std::string(500, 'x')).size(),
            app::kTamanhoNomeDeArquivo);
  // A cut that ends in spaces or dots is trimmed like any other name.
  EXPECT_EQ(app::NomeDeArquivoSeguro(std::string(178, 'a') + " ...."), std::string(178, 'a'));
}

TEST(NomeDeArquivoSeguroTest, NamesStayUniqueEvenWhereCaseIsIgnored) {
  app::TNomesUnicos nomes;
  EXPECT_EQ(nomes.Unico("3 - Ana"), "3 - Ana");
  EXPECT_EQ(nomes.Unico("3 - Ana"), "3 - Ana (2)");
  EXPECT_EQ(nomes.Unico("3 - ANA"), "3 - ANA (3)");
  // The second call already gave out this very text, so it gets a suffix of its own.
  EXPECT_EQ(nomes.Unico("3 - Ana (2)"), "3 - Ana (2) (2)");
  EXPECT_EQ(nomes.Unico("4 - Bruno"), "4 - Bruno");
  EXPECT_EQ(nomes.Unico("5 - Álvaro"), "5 - Álvaro");
  EXPECT_EQ(nomes.Unico("5 - álvaro"), "5 - álvaro (2)");
  EXPECT_EQ(nomes.Unico("5 - Alvaro"), "5 - Alvaro (3)");
}

TEST(NomeDeArquivoSeguroTest, EveryStudentNameGivesAFileThatCanBeCreated) {
  test::TempDir pasta;
  const app::TAlunoSelecionado alunos[] = {
      {"1", "João/Conceição", "", "", "7"},
      {"2", "CON", "", "", ""},
      {"3", "..", "", "", ""},
      {"4", std::string(400, 'z'), "", "", "12"},
      {"5", "Ana: \"A\" *", "", "", "3"},
  };
  const std::string esperados[] = {"7 - João_Conceição", "_CON", "_", "", "3 - Ana_ _A_ _"};
  for (std::size_t i = 0; i < std::size(alunos); ++i) {
    const std::string nome = app::NomeDoArquivoDoAluno(alunos[i]);
    // An empty expectation skips the exact comparison: the 400-letter name only has to give a file
    // that can be created.
    if (!esperados[i].empty()) {
      EXPECT_EQ(nome, esperados[i]);
    }
    const auto caminho = pasta.Path() / (nome + ".pdf");
    std::ofstream(caminho) << "x";
    EXPECT_TRUE(std::filesystem::is_regular_file(caminho)) << nome;
    // A separator left in the name would change the parent folder.
    EXPECT_EQ(caminho.parent_path(), pasta.Path()) << nome;
  }
}

}  // namespace
}  // namespace rotulix::test
