// Duplex-ready output: every copy starts on a front side, the blank page
// has the format of the copy's last page, and nothing changes when the
// copies already have an even number of pages.
#include "app/job/FrenteEVerso.h"

#include <gtest/gtest.h>

#include "app/job/Etiquetagem.h"
#include "tests/app/ProvaDeTeste.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

// The size, turn and boxes of a page as pdfinfo reports them, without the
// page number.
std::vector<std::string> FormatoDaPagina(const std::string& pdf, int pagina) {
  // Asks pdfinfo for one page only (first and last page are both n) and keeps the lines whose
  // first two words are "Page" and that number. Pages count from 1 here, as in pdfinfo.
  const std::string n = std::to_string(pagina);
  std::istringstream linhas(
      test::RunCommand("pdfinfo -box -f " + n + " -l " + n + " " + test::ShellQuote(pdf)).output);
  std::vector<std::string> formato;
  for (std::string linha; std::getline(linhas, linha);) {
    std::istringstream campos(linha);
    std::string palavra, numero;
    // General lines such as "Pages: 5" fail this test, because their first word is not exactly
    // "Page".
    if (campos >> palavra >> numero && palavra == "Page" && numero == n) {
      // Cuts the line just after the page number. "Page" holds no digit, so the first match of n
      // is the number itself, and what is left can be compared between two pages of a file.
      formato.push_back(linha.substr(linha.find(n) + n.size()));
    }
  }
  return formato;
}

// Writes a blank page with every format field set to its own value, then one with a default
// format, and reads both back through pdfinfo.
TEST(FrenteEVersoTest, TheBlankPageFileHasTheFormatAsked) {
  pdf::TgtPageFormat formato;
  formato.mediaBox = pdf::TgtPDRect(0, 0, 841.89, 595.5);
  formato.cropBox = pdf::TgtPDRect(10, 20, 832, 585);
  formato.rotate = 270;
  test::TempDir pasta;
  const fs::path arquivo = pasta.Path() / "branco.pdf";
  app::GravaPaginaEmBranco(arquivo, formato);
  ASSERT_TRUE(test::QpdfAccepts(arquivo.string()));
  const std::vector<std::string> caixas = FormatoDaPagina(arquivo.string(), 1);
  ASSERT_FALSE(caixas.empty());
  const std::string todas = [&] {
    std::string texto;
    for (const std::string& linha : caixas) texto += linha + "\n";
    return texto;
  }();
  // These strings copy pdfinfo's own column spacing and its two decimals, so 595.5 is looked for
  // as 595.50. The turn leaves the sides of the media box as they were given.
  EXPECT_NE(todas.find("rot:   270"), std::string::npos) << todas;
  EXPECT_NE(todas.find("MediaBox:      0.00     0.00   841.89   595.50"), std::string::npos)
      << todas;
  EXPECT_NE(todas.find("CropBox:      10.00    20.00   832.00   585.00"), std::string::npos)
      << todas;

  // Without a crop box or a turn: a plain page of the media box.
  const fs::path simples = pasta.Path() / "simples.pdf";
  app::GravaPaginaEmBranco(simples, {});
  const std::vector<std::string> padrao = FormatoDaPagina(simples.string(), 1);
  std::string texto;
  for (const std::string& linha : padrao) texto += linha + "\n";
  // A default format gives 612 by 792 points, and the crop box reads the same as the media box.
  EXPECT_NE(texto.find("MediaBox:      0.00     0.00   612.00   792.00"), std::string::npos)
      << texto;
  EXPECT_NE(texto.find("CropBox:       0.00     0.00   612.00   792.00"), std::string::npos)
      << texto;
}

// Runs the whole labelling job for odd and even exams, with and without the teacher's copy,
// compact and plain, and looks at each copy's first page and at the blank after it.
TEST(FrenteEVersoTest, EachCopyStartsOnAFrontSide) {
  struct Caso {
    int paginas;
    bool copiaDoProfessor;
    // Pages of the whole output, blanks included: a 3-page exam with the teacher's copy has 4
    // copies, so 4 * 3 + 3 = 15.
    int paginasEsperadas;
  };
  // Three students: copies of an odd exam get a blank page after every copy
  // but the last.
  const Caso casos[] = {
      {1, false, 3 * 1 + 2}, {1, true, 4 * 1 + 3}, {3, false, 3 * 3 + 2},
      {3, true, 4 * 3 + 3},  {2, false, 3 * 2},    {2, true, 4 * 2},
  };
  const std::vector<app::TAlunoSelecionado> alunos = {{"1", "Ana", "9A", "Mat", "1"},
                                                      {"2", "Bia", "9A", "Mat", "2"},
                                                      {"3", "Caio", "9A", "Mat", "3"}};
  const std::string logo = LogoDeTeste();
  for (const bool compacto : {true, false})
    for (const Caso& caso : casos) {
      SCOPED_TRACE(std::to_string(caso.paginas) + " page(s), teacher's copy " +
                   (caso.copiaDoProfessor ? "yes" : "no") + (compacto ? ", compact" : ", plain"));
      test::TempDir pasta;
      app::TEntradaEtiquetagem entrada;
      entrada.pdfOrigem = pasta.Write("prova.pdf", ProvaComUltimaPaginaDiferente(caso.paginas));
      entrada.arquivoSaida = pasta.Path() / "saida.pdf";
      entrada.copiaDoProfessor = caso.copiaDoProfessor;
      entrada.frenteEVerso = true;
      entrada.compacto = compacto;
      app::TGeradorPdfEtiquetado job;
      job.AbreSaida = false;
      // The callback holds a reference to logo, which is declared outside both loops and so
      // outlives every job.
      job.Logotipo = [&logo] { return logo; };
      job.GerarPDFEtiquetado(alunos, entrada);

      const std::string saida = entrada.arquivoSaida.string();
      ASSERT_TRUE(test::QpdfAccepts(saida));
      const auto textos = test::PageTexts(saida);
      // Must stop the test on a wrong count, since the loop below indexes textos by positions
      // worked out from the expected total.
      ASSERT_EQ(static_cast<int>(textos.size()), caso.paginasEsperadas);
      const int copias = caso.copiaDoProfessor ? 4 : 3;
      // Distance between the first pages of two copies, the page count rounded up to even: 1 gives
      // 2, 2 stays 2, 3 gives 4.
      const int passo = caso.paginas + caso.paginas % 2;
      for (int copia = 0; copia < copias; ++copia) {
        const int primeira = copia * passo;  // 0-based: always an even index, a front side
        EXPECT_NE(textos[primeira].find(test::PageText(1)), std::string::npos) << copia;
        // Copies 0 to 2 belong to the three students; index 3 exists only with the teacher's copy,
        // which comes last.
        EXPECT_NE(textos[primeira].find(copia < 3 ? "Aluno: " : app::kTextoCopiaProfessor),
                  std::string::npos);
        // Even copies have no blank, and neither does the last one. With 3 pages and 3 copies the
        // last copy starts at index 8, and index 11 would already be past the 11 pages.
        if (caso.paginas % 2 == 0 || copia + 1 == copias) continue;
        const int branca = primeira + caso.paginas;
        EXPECT_EQ(textos[branca].find_first_not_of(" \n\f"), std::string::npos) << textos[branca];
        // The blank page looks like the copy's last page.
        const auto formatoDaBranca = FormatoDaPagina(saida, branca + 1);
        // Also keeps the next comparison from passing on two empty lists.
        EXPECT_EQ(formatoDaBranca.size(), 7u) << "size, turn and five boxes";
        // branca counts from 0 and FormatoDaPagina from 1, so branca + 1 is the blank page and
        // branca is the page just before it.
        EXPECT_EQ(formatoDaBranca, FormatoDaPagina(saida, branca));
      }
    }
}

// Checks the list alone, with plain names in place of files: 3 pages per copy put "x" between
// copies, 4 leave the list as it was, and a single copy gets no blank because nothing follows it.
TEST(FrenteEVersoTest, TheMergeListGetsBlanksBetweenOddCopiesOnly) {
  const std::vector<std::string> copias = {"a", "b", "c"};
  EXPECT_EQ(app::ListaFrenteEVerso(copias, 3, "x"),
            (std::vector<std::string>{"a", "x", "b", "x", "c"}));
  EXPECT_EQ(app::ListaFrenteEVerso(copias, 4, "x"), copias);
  EXPECT_EQ(app::ListaFrenteEVerso({"a"}, 1, "x"), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace rotulix::test
