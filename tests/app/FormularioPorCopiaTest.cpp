// A fillable exam copied for a class: every road that writes copies into one
// file (label, label --no-compact, merge) gives each copy fields of its own,
// named apart ("nome", "nome+1", ...) with the first copy keeping the plain
// names, each holding the source's value and drawing its appearance. qpdf
// reads the fields and checks the file; poppler draws a copy's page.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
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

constexpr int kPaginasPorCopia = 2;

// Two pages, three fields: "nome" (a text field that is its own widget),
// "turma" (a text field with one widget on each page) and "aceito" (a
// checked box). No request that viewers build appearances: what shows is
// the appearances the file carries.
std::string Formulario() {
  test::PdfBuilder pdf;
  pdf.Add(1,
          "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 14 0 R] "
          "/DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 5 0 R >> >> >> >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 400 400] >>");
  pdf.Add(3,
          "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R >> >> /Contents 6 0 R "
          "/Annots [10 0 R 12 0 R 14 0 R] >>");
  pdf.Add(4,
          "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R >> >> /Contents 7 0 R "
          "/Annots [13 0 R] >>");
  pdf.Add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  pdf.AddStream(6, "", "BT /F1 14 Tf 40 150 Td (Questao 1) Tj ET");
  pdf.AddStream(7, "", "BT /F1 14 Tf 40 150 Td (Questao 2) Tj ET");
  pdf.Add(10,
          "<< /Type /Annot /Subtype /Widget /FT /Tx /T (nome) /V (Ana Lima) /Rect [40 100 240 130] "
          "/F 4 /P 3 0 R /DA (/Helv 12 Tf 0 g) /AP << /N 20 0 R >> >>");
  pdf.Add(11, "<< /FT /Tx /T (turma) /V (9B) /Kids [12 0 R 13 0 R] /DA (/Helv 12 Tf 0 g) >>");
  for (const int numero : {12, 13}) {
    pdf.Add(numero,
            "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [40 60 240 90] /F 4 /P " +
                std::to_string(numero - 9) + " 0 R /AP << /N 21 0 R >> >>");
  }
  pdf.Add(14,
          "<< /Type /Annot /Subtype /Widget /FT /Btn /T (aceito) /V /Yes /AS /Yes "
          "/Rect [260 60 290 90] /F 4 /P 3 0 R /AP << /N << /Yes 22 0 R /Off 23 0 R >> >> >>");
  const std::string texto =
      "/Type /XObject /Subtype /Form /BBox [0 0 200 30] /Resources << /Font << /Helv 5 0 R >> >>";
  pdf.AddStream(20, texto, "/Tx BMC BT /Helv 18 Tf 0 g 4 8 Td (Ana Lima) Tj ET EMC");
  pdf.AddStream(21, texto, "/Tx BMC BT /Helv 18 Tf 0 g 4 8 Td (9B) Tj ET EMC");
  pdf.AddStream(22, "/Type /XObject /Subtype /Form /BBox [0 0 30 30]", "0 g 3 3 24 24 re f");
  pdf.AddStream(23, "/Type /XObject /Subtype /Form /BBox [0 0 30 30]", "0 G 1 1 28 28 re S");
  return pdf.Build();
}

// The fields qpdf finds: per full name, the copies its widgets lie on and
// the values read.
struct Campos {
  int widgets = 0;
  std::map<std::string, std::set<int>> copias;
  std::map<std::string, std::string> valores;
};

Campos CamposDe(const fs::path& arquivo) {
  const auto json = nlohmann::json::parse(
      RunCommand("qpdf --json --json-key=acroform " + ShellQuote(arquivo.string())).output);
  Campos campos;
  for (const auto& campo : json.at("acroform").at("fields")) {
    const std::string nome = campo.at("fullname");
    ++campos.widgets;
    campos.copias[nome].insert((campo.at("pageposfrom1").get<int>() - 1) / kPaginasPorCopia);
    campos.valores[nome] =
        campo.at("value").is_string() ? campo.at("value").get<std::string>() : "";
  }
  return campos;
}

// Dark pixels inside a box given in points from the page's top-left corner.
int PixelsEscuros(const RenderedPage& pagina, int x0, int y0, int x1, int y1) {
  int escuros = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const auto p = pagina.AtPoint(x, y);
      if (p.r + p.g + p.b < 200) ++escuros;
    }
  }
  return escuros;
}

TEST(FormularioPorCopiaTest, EachCopyHasItsOwnFieldsWithTheSourcesValuesAndAppearances) {
  TempDir pasta;
  const fs::path formulario = pasta.Write("formulario.pdf", Formulario());
  const fs::path logo = pasta.Write("logo.jpg", std::string(appserver::LogotipoDemo()));
  std::string alunos = "RM,Nome\n";
  for (int i = 1; i <= 30; ++i) alunos += std::to_string(i) + ",Aluno " + std::to_string(i) + "\n";
  const fs::path lista = pasta.Write("alunos.csv", alunos);
  const fs::path saida = pasta.Path() / "saida.pdf";
  const auto q = [](const fs::path& caminho) { return ShellQuote(caminho.string()); };
  const std::string rotulos = " --roster " + q(lista) + " --turma 9A --disciplina Artes --logo " +
                              q(logo) + " --source " + q(formulario) + " --out " + q(saida);

  struct Caminho {
    const char* nome;
    std::string argumentos;
    int copias;
  };
  const Caminho caminhos[] = {
      {"label", "label" + rotulos, 30},
      {"label --no-compact", "label --no-compact" + rotulos, 30},
      {"merge",
       "merge --out " + q(saida) + " " + q(formulario) + " " + q(formulario) + " " + q(formulario),
       3},
  };
  const std::map<std::string, std::string> valores = {
      {"nome", "u:Ana Lima"}, {"turma", "u:9B"}, {"aceito", "/Yes"}};
  for (const Caminho& caminho : caminhos) {
    SCOPED_TRACE(caminho.nome);
    fs::remove(saida);
    const CliResult feito = Cli(caminho.argumentos, pasta);
    ASSERT_EQ(feito.exitCode, 0) << feito.err;
    EXPECT_TRUE(QpdfAccepts(saida.string()));

    const Campos campos = CamposDe(saida);
    EXPECT_EQ(campos.widgets, 4 * caminho.copias);
    EXPECT_EQ(campos.copias.size(), 3u * caminho.copias);
    for (int copia = 0; copia < caminho.copias; ++copia) {
      for (const auto& [base, valor] : valores) {
        const std::string nome = copia == 0 ? base : base + "+" + std::to_string(copia);
        ASSERT_TRUE(campos.copias.count(nome)) << nome;
        // All of a field's widgets lie in its own copy, in page order.
        EXPECT_EQ(campos.copias.at(nome), std::set<int>{copia}) << nome;
        EXPECT_EQ(campos.valores.at(nome), valor) << nome;
      }
    }

    // The second copy's first page draws its values: the text and the
    // checked box (rows counted from the top of the 400 pt page).
    const RenderedPage pagina = RenderPage(saida.string(), kPaginasPorCopia + 1);
    ASSERT_GT(pagina.width, 0);
    EXPECT_GT(PixelsEscuros(pagina, 44, 272, 140, 298), 40);    // "Ana Lima"
    EXPECT_GT(PixelsEscuros(pagina, 44, 312, 80, 338), 20);     // "9B"
    EXPECT_GT(PixelsEscuros(pagina, 264, 314, 286, 336), 300);  // the box filled
  }
}

}  // namespace
}  // namespace rotulix::test
