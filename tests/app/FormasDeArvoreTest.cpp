// Page trees that lie, read the same way by every verb: info, resave,
// stamp, merge and both roads of label agree on the pages the tree holds
// (as qpdf's page API, pikepdf's "pages", counts them, not as the root's
// /Count claims), and every file written passes qpdf --check.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appserver/Logotipo.h"
#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

// One malformed page tree and what reading it should give. The first four fields shape the file;
// the last two are expectations.
struct Forma {
  const char* nome;
  std::string kids;  // the root's /Kids
  int count;         // the root's /Count
  // Object number and body of each further object, written as given. The numbers should stay clear
  // of those Arvore takes itself: 1 to 3, 11 to 13 and 51 to 53.
  std::vector<std::pair<int, std::string>> extras;
  int paginas;       // pages the tree holds
  const char* nota;  // what info reports as mended ("" for none)
};

// Root 3 over pages 11, 12, 13 (each with its own text), and extra objects.
std::string Arvore(const Forma& forma) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 3 0 R >>");
  pdf.Add(2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  // The pages below carry no /MediaBox or /Resources of their own, so both must be inherited from
  // this root, and with them the font F1 that their text uses.
  pdf.Add(3, "<< /Type /Pages /Kids " + forma.kids + " /Count " + std::to_string(forma.count) +
                 " /MediaBox [0 0 300 300] /Resources << /Font << /F1 2 0 R >> >> >>");
  // All three pages are written even when the kids list leaves some out. With HugeCount, pages 12
  // and 13 exist but hang from nothing, so a reader that counted page objects instead of walking
  // the tree would find 3, not 1.
  for (int rotulo : {1, 2, 3}) {
    pdf.Add(10 + rotulo,
            "<< /Type /Page /Parent 3 0 R /Contents " + std::to_string(50 + rotulo) + " 0 R >>");
    pdf.AddStream(50 + rotulo, "",
                  "BT /F1 24 Tf 72 200 Td (P" + std::to_string(rotulo) + ") Tj ET");
  }
  for (const auto& [numero, corpo] : forma.extras) pdf.Add(numero, corpo);
  return pdf.Build();
}

const std::vector<Forma>& Formas() {
  // The expected pages come from walking the kids. LoopAtTheBottom gives page 11, then page 12
  // under node 4, and the link from 4 to itself adds nothing: 2. A page listed twice counts twice,
  // and the font among the kids still counts as one.
  static const std::vector<Forma> formas = {
      {"CountBelowThePages", "[11 0 R 12 0 R 13 0 R]", 1, {}, 3, "/Count of object 3 is 1"},
      {"CountAboveThePages", "[11 0 R 12 0 R 13 0 R]", 10, {}, 3, "/Count of object 3 is 10"},
      {"HugeCount", "[11 0 R]", 2000000000, {}, 1, "/Count of object 3 is 2000000000"},
      {"PageListedTwice", "[11 0 R 11 0 R 12 0 R]", 3, {}, 3, "object 11 is listed again"},
      {"PageListedTwiceDeeper",
       "[11 0 R 4 0 R]",
       3,
       {{4, "<< /Type /Pages /Parent 3 0 R /Kids [12 0 R 11 0 R] /Count 2 >>"}},
       3,
       "object 11 is listed again"},
      {"LoopAtTheBottom",
       "[11 0 R 4 0 R]",
       2,
       {{4, "<< /Type /Pages /Parent 3 0 R /Kids [12 0 R 4 0 R] /Count 1 >>"}},
       2,
       "leads back up the tree"},
      {"DirectKid", "[11 0 R << /Type /Page /Contents 52 0 R >>]", 2, {}, 2, ""},
      {"KidThatIsNotAPage", "[11 0 R 2 0 R 12 0 R]", 3, {}, 3, "is not a page (/Type /Font)"},
      {"KidsNotAnArray",
       "[11 0 R 4 0 R 12 0 R]",
       2,
       {{4, "<< /Type /Pages /Parent 3 0 R /Kids 7 /Count 0 >>"}},
       2,
       "is not an array"},
  };
  return formas;
}

int PaginasDeInfo(const std::string& saida) {
  const std::string marca = "Pages:";
  // Without the marker the result is -1, which no expected count equals. Otherwise stoi skips the
  // blanks after it and stops at the first character that is not a digit.
  const std::size_t em = saida.find(marca);
  return em == std::string::npos ? -1 : std::stoi(saida.substr(em + marca.size()));
}

class FormasDeArvoreTest : public ::testing::TestWithParam<Forma> {};

TEST_P(FormasDeArvoreTest, EveryVerbReadsThePagesTheTreeHolds) {
  const Forma& forma = GetParam();
  test::TempDir pasta;
  const fs::path arquivo = pasta.Write("arvore.pdf", Arvore(forma));
  const fs::path logo = pasta.Write("logo.jpg", std::string(appserver::LogotipoDemo()));
  // Three students, hence three copies of the exam from each label run.
  const fs::path lista = pasta.Write("alunos.csv", "RM,Nome\n1,Ana\n2,Bia\n3,Caio\n");
  const std::string cli = test::ShellQuote(test::CliProgram().string());
  const auto q = [](const fs::path& caminho) { return test::ShellQuote(caminho.string()); };

  const auto info = test::RunCommand(cli + " info " + q(arquivo) + " 2>&1");
  // A tree that reading had to mend ends with 3, in info and in the verbs
  // that say what they mended.
  const bool reparada = info.output.find("Repaired:    yes\n") != std::string::npos;
  ASSERT_EQ(info.exitCode, reparada ? 3 : 0) << info.output;
  EXPECT_EQ(PaginasDeInfo(info.output), forma.paginas) << info.output;
  // An empty note checks only the page count and the exit code; it does not demand that nothing
  // was mended.
  if (*forma.nota) {
    EXPECT_NE(info.output.find(std::string("Mended:      page tree: ")), std::string::npos);
    EXPECT_NE(info.output.find(forma.nota), std::string::npos) << info.output;
  }

  struct Verbo {
    const char* nome;
    std::string comando;
    int paginas;
  };
  const fs::path saida = pasta.Path() / "saida.pdf";
  const std::string rotulos = " --turma 9A --disciplina Artes --logo " + q(logo) + " --source " +
                              q(arquivo) + " --out " + q(saida);
  // Expected pages follow from the tree's own count: for PageListedTwice, with 3, resave and stamp
  // give 3, merging the file with itself 6, and labelling for three students 9.
  const Verbo verbos[] = {
      {"resave", cli + " resave " + q(arquivo) + " --out " + q(saida), forma.paginas},
      {"stamp",
       cli + " stamp " + q(arquivo) + " --out " + q(saida) +
           " --aluno Ana --turma 9A --disciplina Artes --logo " + q(logo),
       forma.paginas},
      {"merge", cli + " merge --out " + q(saida) + " " + q(arquivo) + " " + q(arquivo),
       2 * forma.paginas},
      {"label", cli + " label --roster " + q(lista) + rotulos, 3 * forma.paginas},
      {"label --no-compact", cli + " label --no-compact --roster " + q(lista) + rotulos,
       3 * forma.paginas},
  };
  for (const Verbo& verbo : verbos) {
    SCOPED_TRACE(verbo.nome);
    // The verbs share one output path, so a file left by the previous verb could otherwise pass
    // the checks for one that wrote nothing.
    fs::remove(saida);
    const auto feito = test::RunCommand(verbo.comando + " 2>&1");
    // Comparing through std::string compares the text, not the pointers.
    const bool dizOsReparos = verbo.nome == std::string("resave") || verbo.nome == std::string("merge");
    // Stamp and both label runs are expected to end with 0 even when the tree was mended.
    ASSERT_EQ(feito.exitCode, reparada && dizOsReparos ? 3 : 0) << feito.output;
    EXPECT_TRUE(test::QpdfAccepts(saida.string()));
    EXPECT_EQ(test::QpdfPageCount(saida.string()), verbo.paginas);
    // Info reads the output back, so its count must agree with qpdf's. Its exit code is not
    // checked here.
    const auto lido = test::RunCommand(cli + " info " + q(saida) + " 2>&1");
    EXPECT_EQ(PaginasDeInfo(lido.output), verbo.paginas) << lido.output;
  }
}

// The name of each form becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formas, FormasDeArvoreTest, ::testing::ValuesIn(Formas()),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace rotulix::test
