// Drawing on a document through its pages' numbers: text in fonts embedded
// once per document as subsets, an image stored once and placed on every
// page, lines and blank pages, judged by qpdf and poppler.
#include "pdf/draw/DocumentDrawing.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDSaveFlags.h"
#include "pdf/core/TextCodec.h"
#include "pdf/document/PDDocument.h"
#include "pdf/core/PDStream.h"
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDContents.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDResource.h"
#include "pdf/text/FontChain.h"
#include "pdf/text/ShapedLine.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/Pictures.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

std::vector<std::string> Lines(const std::string& command) {
  std::istringstream text(test::RunCommand(command).output);
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

TEST(DocumentDrawingTest, FontsAndImagesAreStoredOncePerDocument) {
  TgtFontChain fonts("Calibri");
  TgtPDDocument document;
  document.NewDocument(TgtPDRect(0, 0, 595, 842));
  TgtDocumentDrawing drawing(document, fonts);
  ASSERT_EQ(drawing.AppendBlankPage({TgtPDRect(0, 0, 842, 595), {}, 90}), 2);
  ASSERT_EQ(drawing.AppendBlankPage({TgtPDRect(0, 0, 300, 300), TgtPDRect(10, 10, 200, 200), 0}),
            3);
  const std::string jpeg = test::EncodeJpeg(test::GradientBitmap(40, 20));
  const TgtImageHandle logo = drawing.AddJpegImage(jpeg);
  EXPECT_EQ(drawing.AddJpegImage(jpeg).index, logo.index) << "the same bytes, the same image";

  const char* names[] = {"Página um", "Страница 李", "Página três"};
  for (int page = 1; page <= 3; ++page) {
    const TgtPageFrame frame = drawing.Frame(page);
    const TgtShapedLine line = ShapeLine(fonts, Utf8ToUtf32(names[page - 1]));
    drawing.DrawText(page, TgtLayer::Under, line, {10, frame.height - 20}, 12);
    drawing.PlaceImage(page, TgtLayer::Over, logo, {frame.width - 40, frame.height - 20}, 40, 20);
    drawing.DrawLine(page, TgtLayer::Over, {10, frame.height - 30}, {100, frame.height - 30}, 2);
    drawing.DrawText(page, TgtLayer::Over, line, {10, frame.height - 60}, 9);
  }
  // Each font is named once in a page's resources, however many glyphs and
  // lines use it.
  const std::size_t facesOnPage[] = {1, 2, 1};
  for (int page = 1; page <= 3; ++page) {
    const TgtPDResource* resources = document.GetPage(page)->GetResource();
    ASSERT_NE(resources, nullptr);
    const TgtPDDictionary* named = resources->GetSubDictionary(TgtPDResourceType::resFont);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetLength(), facesOnPage[page - 1]) << "page " << page;
  }
  EXPECT_THROW(drawing.Frame(0), ExNoSuchPage);
  EXPECT_THROW(drawing.DrawLine(4, TgtLayer::Over, {0, 0}, {1, 1}, 1), ExNoSuchPage);
  drawing.Finish();

  test::TempDir dir;
  const std::string path = (dir.Path() / "drawn.pdf").string();
  document.SaveDocument(path, TgtPDSaveFlags{});
  ASSERT_TRUE(test::QpdfAccepts(path));
  const std::vector<std::string> texts = test::PageTexts(path);
  ASSERT_EQ(texts.size(), 3u);
  for (int page = 1; page <= 3; ++page) {
    EXPECT_EQ(
        texts[static_cast<std::size_t>(page - 1)].substr(0, std::string(names[page - 1]).size()),
        names[page - 1]);
  }
  // Carlito and a font for the Chinese character, each once, embedded as
  // subsets with ToUnicode maps.
  int composite = 0;
  for (const std::string& line : Lines("pdffonts " + test::ShellQuote(path))) {
    if (line.find("CID TrueType") == std::string::npos) continue;
    ++composite;
    EXPECT_NE(line.find("Identity-H       yes yes yes"), std::string::npos) << line;
  }
  EXPECT_EQ(composite, 2);
  // One image object placed on three pages, stored as the JPEG itself.
  std::set<std::string> objects;
  const auto placements = test::ImagePlacements(path);
  for (const test::ImagePlacement& placement : placements) {
    objects.insert(placement.object);
    EXPECT_EQ(placement.encoding, "jpeg");
  }
  EXPECT_EQ(placements.size(), 3u);
  EXPECT_EQ(objects.size(), 1u);
  // The blank pages have the formats asked for.
  std::string info;
  for (const std::string& line : Lines("pdfinfo -box -f 2 -l 3 " + test::ShellQuote(path))) {
    info += line + "\n";
  }
  EXPECT_NE(info.find("Page    2 rot:   90"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    3 CropBox:      10.00    10.00   200.00   200.00"),
            std::string::npos)
      << info;
}

// The decoded data of each content stream of page 1, in painting order.
std::vector<std::string> ContentStreams(TgtPDDocument& document, int page) {
  std::vector<std::string> streams;
  TgtPDContents* contents = document.GetPage(page)->GetContents();
  for (std::size_t i = 0; contents && i < contents->GetStreamCount(); ++i) {
    if (const TgtPDContentStream* stream = contents->GetStream(i)) {
      streams.push_back(stream->GetPDStream()->GetDecodedData());
    }
  }
  return streams;
}

// Drawing over a page seals its content off: one "q" for each "Q" it has
// too many and one more before it; after it, the text object and the
// marked-content section it left open are closed and its states restored;
// then the drawing in a saved state of its own. A second overlay
// (StartOverlay) seals everything again and comes last. The page's
// shared "Contents" array is replaced by one of its own first.
TEST(DocumentDrawingTest, DrawingOverThePageIsSealedOffFromItsContent) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 5 0 R >>");
  pdf.Add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 5 0 R >>");
  pdf.Add(5, "[6 0 R]");
  pdf.AddStream(6, "", "Q Q 0.5 0 0 0.5 0 0 cm /OC /oc1 BDC BT");
  TgtPDDocument document;
  document.LoadDocument(std::make_shared<TgtMemoryStream>(pdf.Build()));
  TgtFontChain fonts("Calibri");
  TgtDocumentDrawing drawing(document, fonts);
  drawing.DrawLine(1, TgtLayer::Over, {10, 10}, {190, 10}, 2);
  drawing.StartOverlay(1);
  drawing.FillWhiteBox(1, TgtLayer::Over, {5, 80}, 50, 12.5);
  EXPECT_EQ(drawing.OverlayData(1), "1 0 0 1 0 0 cm\n1 g\n5 80 50 12.5 re\nf\n");

  const std::string content = "Q Q 0.5 0 0 0.5 0 0 cm /OC /oc1 BDC BT";
  EXPECT_EQ(ContentStreams(document, 1),
            (std::vector<std::string>{
                "q\n\r\n", "q\nq\nq\n\r\n", content, "ET\nEMC\nQ\nq\n\r\n",
                "1 0 0 1 0 0 cm\n0 G\n2 w\n10 10 m\n190 10 l\nS\n", "Q\r\n", "Q\nq\n\r\n",
                "1 0 0 1 0 0 cm\n1 g\n5 80 50 12.5 re\nf\n", "Q\r\n"}));
  // Page 2 keeps the array it shared, with nothing of page 1's stamps.
  EXPECT_EQ(ContentStreams(document, 2), (std::vector<std::string>{content}));
}

}  // namespace
}  // namespace rotulix::pdf
