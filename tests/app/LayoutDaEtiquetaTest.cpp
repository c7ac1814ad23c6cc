// Where the labelling job's stamps land on the page as a reader displays
// it, judged by poppler: the label lines at the top left (pdftotext
// -bbox), the logo at the top right and the rule under the lines
// (pdftoppm), on turned pages, on a crop box away from the origin and on
// one larger than the media box.
#include "app/job/LayoutDaEtiqueta.h"

#include <gtest/gtest.h>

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

class LayoutDaEtiquetaTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(LayoutDaEtiquetaTest, StampsStandWhereTheReaderShowsTheTopOfThePage) {
  TgtPDFDocument doc;
  TgtMemoryStream source(OnePageDocument(GetParam()));
  ASSERT_TRUE(doc.LoadFromStream(source));
  TgtFontChain fonts(app::kFonteDaEtiqueta);
  app::TLayoutDaEtiqueta layout(fonts);
  TgtDocumentDrawing drawing(*doc.GetPDDocument(), fonts);
  layout.EtiquetaDocumento(drawing, {"Aluno: 7 - Ana", "Turma: 3A", "Disciplina: Artes"}, RedLogo(),
                           "aluno 7 - Ana");
  test::TempDir dir;
  const std::string path = (dir.Path() / "stamped.pdf").string();
  doc.SaveToFile(path);
  ASSERT_TRUE(test::QpdfAccepts(path));

  // The lines: 7.5 points from the left, tops 7.5, 22.5 and 37.5 points
  // from the top (the glyph boxes start a little below).
  std::vector<std::string> found;
  for (const test::WordBox& word : test::WordBoxes(path, 1)) {
    const struct {
      const char* word;
      double top;
    } expected[] = {{"Aluno:", 7.5}, {"Turma:", 22.5}, {"Disciplina:", 37.5}};
    for (const auto& line : expected) {
      if (word.word != line.word) continue;
      found.push_back(word.word);
      EXPECT_NEAR(word.xMin, 7.5, 1.5) << word.word;
      EXPECT_NEAR(word.yMin, line.top, 3) << word.word;
      EXPECT_LT(word.yMax, line.top + 15) << word.word;
    }
  }
  EXPECT_EQ(found, (std::vector<std::string>{"Aluno:", "Turma:", "Disciplina:"}));

  const test::RenderedPage page = test::RenderPage(path, 1);
  ASSERT_GT(page.width, 0);
  // The logo: 75 x 48 points in the top-right corner.
  EXPECT_TRUE(IsRed(page.At(page.width - 37, 24)));
  EXPECT_TRUE(IsRed(page.At(page.width - 72, 3)));
  EXPECT_TRUE(IsRed(page.At(page.width - 3, 45)));
  EXPECT_FALSE(IsRed(page.At(page.width - 37, 56)));
  EXPECT_FALSE(IsRed(page.At(page.width - 82, 24)));
  // The rule: 2 points wide, 52.5 points from the top, from 7.5 to 593.25.
  for (const int x : {20, 300, 580}) {
    EXPECT_TRUE(IsDark(page.At(x, 52))) << x;
    EXPECT_FALSE(IsDark(page.At(x, 57))) << x;
  }
  EXPECT_FALSE(IsDark(page.At(3, 52)));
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
