// A damaged exam never becomes blank copies: the bundled sample with its
// page content object damaged in the ways real files are (opening bytes
// flipped or zeroed, the stream keyword misspelt, endobj or endstream
// missing, a bare keyword for a body). Each is said by info (a "Mended:"
// line) and refused by resave --strict; label and stamp either label the
// exam as read (its text and the label on page 1) or refuse, naming the
// page, and write nothing. No run ever writes a page 1 without the exam.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/Pictures.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

// The sample with the first occurrence of what, at or after the start of
// object 5 (its page content), replaced by with.
std::string Danificada(const std::string& what, const std::string& with) {
  std::string pdf = ReadFile(fs::path(ROTULIX_FIXTURES_DIR) / "sample.pdf");
  const std::size_t objeto = pdf.find("5 0 obj");
  const std::size_t at = pdf.find(what, objeto);
  if (objeto == std::string::npos || at == std::string::npos) return {};
  return pdf.replace(at, what.size(), with);
}

struct TDano {
  const char* nome;
  std::function<std::string()> faz;
};

const TDano kDanos[] = {
    {"AberturaTrocada", [] { return Danificada("<<", "@@"); }},
    {"AberturaZerada", [] { return Danificada("<<", std::string(2, '\0')); }},
    {"StreamMalEscrito", [] { return Danificada("stream\n", "strean\n"); }},
    {"SemEndobj", [] { return Danificada("endobj", "      "); }},
    {"SemEndstream", [] { return Danificada("endstream", "         "); }},
    {"PalavraNoLugarDoCorpo",
     [] {
       std::string pdf = Danificada("<<", "xx");
       const std::size_t objeto = pdf.find("5 0 obj");
       const std::size_t fim = pdf.find("endobj", objeto);
       // The body becomes one bare keyword, blanks keeping the offsets.
       for (std::size_t i = objeto + 10; i < fim; ++i) pdf[i] = ' ';
       return pdf;
     }},
};

class ExameDanificadoTest : public ::testing::TestWithParam<TDano> {};

TEST_P(ExameDanificadoTest, IsSaidAndNeverLabelledBlank) {
  TempDir pasta;
  const std::string bytes = GetParam().faz();
  ASSERT_FALSE(bytes.empty());
  const fs::path prova = pasta.Write("prova.pdf", bytes);
  const std::string fonte = ShellQuote(prova.string());

  const CliResult info = Cli("info " + fonte, pasta);
  ASSERT_EQ(info.exitCode, 3) << info.err;
  EXPECT_NE(info.out.find("Mended:"), std::string::npos) << info.out;
  const CliResult estrito =
      Cli("resave --strict " + fonte + " " + ShellQuote((pasta.Path() / "r.pdf").string()), pasta);
  EXPECT_EQ(estrito.exitCode, 1) << estrito.err;
  EXPECT_FALSE(fs::exists(pasta.Path() / "r.pdf"));

  const fs::path lista = pasta.Write("alunos.csv", "RM,Nome\n7,Ana Lima\n");
  struct TEstrada {
    const char* nome;
    std::string argumentos;
    fs::path saida;
  };
  const fs::path rotulada = pasta.Path() / "rotulada.pdf";
  const fs::path carimbada = pasta.Path() / "carimbada.pdf";
  const std::string logotipo =
      ShellQuote(pasta.Write("logo.jpg", EncodeJpeg(GradientBitmap(100, 64))).string());
  const TEstrada estradas[] = {
      {"label",
       "label --roster " + ShellQuote(lista.string()) + " --turma 9A --disciplina Artes --logo " +
           logotipo + " --source " + fonte + " --out " + ShellQuote(rotulada.string()),
       rotulada},
      {"label --no-compact",
       "label --no-compact --roster " + ShellQuote(lista.string()) +
           " --turma 9A --disciplina Artes --logo " + logotipo + " --source " + fonte + " --out " +
           ShellQuote(rotulada.string()),
       rotulada},
      {"stamp",
       "stamp " + fonte + " " + ShellQuote(carimbada.string()) +
           " --aluno '7 - Ana Lima' --turma 9A --disciplina Artes --logo " + logotipo,
       carimbada},
  };
  for (const TEstrada& estrada : estradas) {
    SCOPED_TRACE(estrada.nome);
    fs::remove(estrada.saida);
    const CliResult feito = Cli(estrada.argumentos, pasta);
    if (feito.exitCode == 0) {
      ASSERT_TRUE(QpdfAccepts(estrada.saida.string()));
      const std::string pagina1 = PageTexts(estrada.saida.string()).at(0);
      EXPECT_NE(pagina1.find("Prova de Matem"), std::string::npos) << pagina1;
      EXPECT_NE(pagina1.find("Aluno: 7 - Ana Lima"), std::string::npos) << pagina1;
    } else {
      EXPECT_NE(feito.err.find("A página 1 de prova.pdf está danificada"), std::string::npos)
          << feito.err;
      EXPECT_FALSE(fs::exists(estrada.saida));
    }
  }
}

// A page holding objects nested past what the reader follows is refused
// with a clear error, never written cut short.
TEST(ExameDanificadoProfundoTest, ObjectsNestedTooDeepAreRefusedNotCut) {
  TempDir pasta;
  std::string aninhado;
  for (int i = 0; i < 50000; ++i) aninhado += "<< /A ";
  aninhado += "1";
  for (int i = 0; i < 50000; ++i) aninhado += " >>";
  std::string pdf = ReadFile(fs::path(ROTULIX_FIXTURES_DIR) / "sample.pdf");
  pdf.replace(pdf.find("/Resources <<"), 13, "/Extra " + aninhado + " /Resources <<");
  const fs::path prova = pasta.Write("prova.pdf", pdf);
  const fs::path saida = pasta.Path() / "saida.pdf";
  const std::string logotipo =
      ShellQuote(pasta.Write("logo.jpg", EncodeJpeg(GradientBitmap(100, 64))).string());
  for (const std::string& argumentos :
       {"info " + ShellQuote(prova.string()),
        "resave " + ShellQuote(prova.string()) + " " + ShellQuote(saida.string()),
        "stamp " + ShellQuote(prova.string()) + " " + ShellQuote(saida.string()) +
            " --aluno '7 - Ana' --turma 9A --disciplina Artes --logo " + logotipo}) {
    SCOPED_TRACE(argumentos.substr(0, 6));
    const CliResult feito = Cli(argumentos, pasta);
    EXPECT_NE(feito.exitCode, 0);
    EXPECT_NE(feito.err.find("objects nested deeper than 256 levels"), std::string::npos)
        << feito.err;
    EXPECT_FALSE(fs::exists(saida));
  }
}

INSTANTIATE_TEST_SUITE_P(Danos, ExameDanificadoTest, ::testing::ValuesIn(kDanos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace rotulix::test
