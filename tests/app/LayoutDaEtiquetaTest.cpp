// Where the labelling job's stamps land on the page as a reader displays
// it, judged by poppler: the label lines at the top left (pdftotext
// -bbox), the logo at the top right and the rule under the lines
// (pdftoppm), with the default printable margin and with none, on turned
// pages, on a crop box away from the origin and on one larger than the
// media box.
#include "app/job/LayoutDaEtiqueta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/job/Etiquetagem.h"
#include "pdf/bytes/MemoryStream.h"
#include "pdf/draw/DocumentDrawing.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/text/FontChain.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

// A solid red JPEG picture of the logo's proportions.
std::string RedLogo() {
  platform::TBitmap logo(100, 64, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 100; ++x) logo.SetPixel(x, y, {0, 0, 255, 255});
  }
  return test::EncodeJpeg(logo);
}

bool IsRed(test::RenderedPage::Pixel p) {
  return p.r > 200 && p.g < 80 && p.b < 80;
}
bool IsDark(test::RenderedPage::Pixel p) {
  return p.r < 100 && p.g < 100 && p.b < 100;
}

struct PageCase {
  const char* name;
  const char* boxes;  // page dictionary entries
  int rotate;
};

// One page with a line of text of its own in the middle of its box.
std::string OnePageDocument(const PageCase& c) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, std::string("<< /Type /Page /Parent 2 0 R ") + c.boxes + " /Rotate " +
                 std::to_string(c.rotate) +
                 " /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>");
  pdf.Add(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.AddStream(5, "", "BT /F1 12 Tf 250 350 Td (Enunciado) Tj ET");
  return pdf.Build();
}

// Where the stamps stand for a margin, in points from the visible top-left
// corner: the lines' left edge and tops, the logo's box (right and top
// edges measured from the right and the top) and the rule's ends.
struct Margem {
  double mm;
  double esquerda;
  double topos[3];
  double logoDireita;  // from the right edge
  double logoTopo;
  double reguaInicio;
  double reguaAteLogo;  // the rule ends this far from the right edge (0: at 593.25)
};

constexpr Margem kMargens[] = {
    // The default: 5 mm inside every visible edge, the lines closer and
    // smaller between the margin and the rule, which stops before the logo.
    {5, 14.17, {14.17, 26.95, 39.72}, 14.17, 14.17, 14.17, 93.67},
    // No margin: where earlier versions put everything.
    {0, 7.5, {7.5, 22.5, 37.5}, 0, 0, 7.5, 0},
};

class LayoutDaEtiquetaTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(LayoutDaEtiquetaTest, StampsStandWhereTheReaderShowsTheTopOfThePage) {
  for (const Margem& margem : kMargens) {
    SCOPED_TRACE(margem.mm);
    TgtPDFDocument doc;
    TgtMemoryStream source(OnePageDocument(GetParam()));
    ASSERT_TRUE(doc.LoadFromStream(source));
    TgtFontChain fonts(app::kFonteDaEtiqueta);
    app::TLayoutDaEtiqueta layout(fonts, margem.mm);
    TgtDocumentDrawing drawing(*doc.GetPDDocument(), fonts);
    layout.EtiquetaDocumento(drawing, {"Aluno: 7 - Ana", "Turma: 3A", "Disciplina: Artes"},
                             RedLogo(), "aluno 7 - Ana");
    test::TempDir dir;
    const std::string path = (dir.Path() / "stamped.pdf").string();
    doc.SaveToFile(path);
    ASSERT_TRUE(test::QpdfAccepts(path));

    // The lines: their left edge and tops (the glyph boxes start a little
    // below), all above the rule.
    std::vector<std::string> found;
    const char* const words[] = {"Aluno:", "Turma:", "Disciplina:"};
    for (const test::WordBox& word : test::WordBoxes(path, 1)) {
      for (int i = 0; i < 3; ++i) {
        if (word.word != words[i]) continue;
        found.push_back(word.word);
        EXPECT_NEAR(word.xMin, margem.esquerda, 1.5) << word.word;
        EXPECT_NEAR(word.yMin, margem.topos[i], 3) << word.word;
        EXPECT_LT(word.yMax, 52.5) << word.word;
      }
    }
    EXPECT_EQ(found, (std::vector<std::string>{"Aluno:", "Turma:", "Disciplina:"}));

    const test::RenderedPage page = test::RenderPage(path, 1);
    ASSERT_GT(page.width, 0);
    // The logo: 75 x 48 points, its top-right corner at the margin.
    const int right = page.width - static_cast<int>(margem.logoDireita);
    const int top = static_cast<int>(margem.logoTopo);
    EXPECT_TRUE(IsRed(page.At(right - 37, top + 24)));
    EXPECT_TRUE(IsRed(page.At(right - 72, top + 3)));
    EXPECT_TRUE(IsRed(page.At(right - 3, top + 45)));
    EXPECT_FALSE(IsRed(page.At(right - 37, top + 52)));
    EXPECT_FALSE(IsRed(page.At(right - 80, top + 24)));
    if (margem.logoDireita > 0) {
      EXPECT_FALSE(IsRed(page.At(right + 4, top + 24)));
      EXPECT_FALSE(IsRed(page.At(right - 37, top - 4)));
    }
    // The rule: 2 points wide, 52.5 points from the top, from the lines'
    // left edge to before the logo (or 593.25).
    const int end = margem.reguaAteLogo > 0 ? page.width - static_cast<int>(margem.reguaAteLogo)
                                            : std::min(593, page.width);
    for (const int x : {static_cast<int>(margem.reguaInicio) + 3, 300, end - 3}) {
      EXPECT_TRUE(IsDark(page.At(x, 52))) << x;
      EXPECT_FALSE(IsDark(page.At(x, 57))) << x;
    }
    EXPECT_FALSE(IsDark(page.At(static_cast<int>(margem.reguaInicio) - 3, 52)));
    if (margem.reguaAteLogo > 0) {
      EXPECT_FALSE(IsDark(page.At(end + 2, 52)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LayoutDaEtiquetaTest,
    ::testing::Values(
        PageCase{"A4", "/MediaBox [0 0 595 842]", 0},
        PageCase{"Letter", "/MediaBox [0 0 612 792]", 0},
        PageCase{"Landscape", "/MediaBox [0 0 842 595]", 0},
        PageCase{"A4Rotate90", "/MediaBox [0 0 595 842]", 90},
        PageCase{"A4Rotate180", "/MediaBox [0 0 595 842]", 180},
        PageCase{"A4Rotate270", "/MediaBox [0 0 595 842]", 270},
        PageCase{"A4RotateMinus90", "/MediaBox [0 0 595 842]", -90},
        PageCase{"LandscapeRotate90", "/MediaBox [0 0 842 612]", 90},
        PageCase{"Cropped", "/MediaBox [0 0 700 950] /CropBox [40 60 652 852]", 0},
        PageCase{"CroppedRotate90", "/MediaBox [0 0 700 950] /CropBox [40 60 652 852]", 90},
        PageCase{"CroppedRotate180", "/MediaBox [0 0 700 950] /CropBox [40 60 652 852]", 180},
        PageCase{"CroppedRotate270", "/MediaBox [0 0 700 950] /CropBox [40 60 652 852]", 270},
        PageCase{"UpperRightFirst", "/MediaBox [612 792 0 0]", 0},
        // A crop box far larger than the media box: viewers show the media box.
        PageCase{"CropBeyondMedia", "/MediaBox [0 0 595 842] /CropBox [0 0 1224 2448]", 0},
        PageCase{"CropBeyondMediaRotate90", "/MediaBox [0 0 595 842] /CropBox [-50 -50 1224 2448]",
                 90}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rotulix::pdf
