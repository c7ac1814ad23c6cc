// The labelling job's stamps on a Letter page, operator by operator: the
// three label lines, the logo and the rule, the streams they splice into
// the page's contents, and the font resource the lines share.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDStream.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/ImageWatermarkTemplate.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/StampHelpers.h"
#include "pdf/font/Font.h"
#include "pdf/font/PD8bitFont.h"
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDResource.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

// Stamps small documents and compares the resulting operators, the order of the page's content
// streams and the shared resources with exact expectations. The fixture loads two pages, works in
// pixels and remembers the stream of each stamp it labels, so that a page's Contents can be read
// back as a short list of names. The last tests build their own three-page file to see when a
// stamp borrows a font the document already holds. Calibri has to be available to the font lookup,
// since character spacing is measured from it and not written down here.
const TgtFontDescription kCalibri{"Calibri", 12, 0, 0, 0};

// Half the character-spacing correction of a line in Calibri 12.
std::string HalfCharSpacing(const std::string& line) {
  // The line must already be in the font's one-byte encoding: the caller passes the accented
  // letter of Matemática as the single byte E1, not as UTF-8.
  TgtFont font("Calibri", 12, 0, 0);
  TgtPD8bitFont measuring(nullptr, font, nullptr);
  char buffer[64];
  // Eight decimals, trailing zeros included, because the result is compared with the stream as
  // text.
  std::snprintf(buffer, sizeof buffer, "%.8f", measuring.GetPDFCharSpacing(line, font) / 2);
  return buffer;
}

std::string Quote(const std::string& text) {
  // In the replacement $& stands for the matched character, so a backslash goes before it: 7.5
  // becomes 7\.5 and matches only a real dot.
  return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

class StampGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TgtMemoryStream stream(test::MarkedDocument(2).Build());
    ASSERT_TRUE(FDoc.LoadFromStream(stream));
    // Pixels count 96 to the inch, so the 10 pixels the tests pass become 7.5 points.
    FDoc.SetMeasurementUnit(TgtMeasurementUnit::muPixels);
  }

  TgtPDPage& Page(int number) { return *FDoc.GetPDDocument()->GetPage(number); }

  // The drawing stream the last stamp made on a page, remembered as label.
  std::string LastDrawing(int page, const std::string& label) {
    // Call this straight after a stamp: the next one on the same page puts its own stream here,
    // and the earlier one could no longer be labelled. The page must have been stamped, as the
    // pointer is not tested.
    TgtPDContentStream* drawing = Page(page).GetCurrentContentStream();
    FLabels[drawing->GetPDStream()] = label;
    return drawing->GetData();
  }

  std::string Line(const std::string& text, double y) {
    // These lines go beneath the page's own contents, which is why T1 stands before C in the lists
    // below.
    InsertTextWatermark(FDoc, text, "1", &kCalibri, 0, false, 10, y,
                        TgtHorizontalPosition::hpCustom, TgtVerticalPosition::vpCustom,
                        TgtWrtMode::wmHorizontal, 100, 0);
    // The counter goes up with each call, so the lines are labelled T1, T2 and T3 in the order
    // they are stamped.
    return LastDrawing(1, "T" + std::to_string(++FLines));
  }

  std::vector<std::string> Contents(int page) {
    std::vector<std::string> labels;
    auto* array = Page(page).GetPageDict()->LookUpAs<TgtPDArray>("Contents");
    // Without a Contents array the loop does not run and the list is empty.
    for (std::size_t i = 0; array && i < array->GetLength(); ++i) {
      auto* stream = As<TgtPDStream>(array->Get(i));
      const auto found = FLabels.find(stream);
      const std::string data = stream ? stream->GetDecodedData() : "";
      // A remembered stream is named first; otherwise the bytes decide. What is neither a bare q
      // nor a bare Q counts as C, the page's own content.
      labels.push_back(found != FLabels.end() ? found->second
                       : data == "q\r\n"      ? "q"
                       : data == "Q\r\n"      ? "Q"
                                              : "C");
    }
    return labels;
  }

  TgtPDDictionary* Resource(int page, TgtPDResourceType type, const std::string& name) {
    TgtPDDictionary* sub = Page(page).GetResource()->GetSubDictionary(type);
    // Null when the page has no resources of this type, so callers assert the result before using
    // it.
    return sub ? As<TgtPDDictionary>(sub->LookUp(name)) : nullptr;
  }

  TgtPDFDocument FDoc;
  // Keyed by the stream's address, which identifies a stamp even when two streams hold the same
  // bytes.
  std::map<const TgtPDStream*, std::string> FLabels;
  int FLines = 0;
};

// The text stream of a label line, with its graphics state and font tag
// captured.
std::regex LineOperators(const std::string& text, const std::string& charSpacing,
                         const std::string& position) {
  // Group 1 captures the graphics state tag and group 2 the font tag, both numbered at run time.
  // The text is quoted for the expression but not escaped as a PDF string, so it must not contain
  // parentheses or backslashes.
  return std::regex(
      "0\\.0000 0\\.0000 0\\.0000 RG\r\n"
      "0\\.0000 0\\.0000 0\\.0000 rg\r\n"
      "/(PPGS\\d+) gs\r\n"
      "2 Tr\r\n"
      "0\\.0000 0\\.0000 0\\.0000 rg\r\n"
      "BT\r\n" +
      Quote(charSpacing) +
      " Tc\r\n"
      "0 Tw 100 Tz 12 TL\r\n"
      "/(PPFnt\\d+) 12 Tf\r\n" +
      Quote(position) + " Td\r\n\\(" + Quote(text) +
      "\\) Tj\r\n"
      "ET\r\n");
}

TEST_F(StampGoldenTest, LabelLinesAndLogoOnALetterPage) {
  std::smatch m;
  const std::string t1 = Line("Aluno: 123 - Fulano", 10);
  // The baseline lies 9 points under the line's top: 792 - 7.5 - 9 = 775.5. The next lines start
  // 20 pixels, or 15 points, lower each time, giving 760.5 and 745.5.
  ASSERT_TRUE(std::regex_match(
      t1, m,
      LineOperators("Aluno: 123 - Fulano", HalfCharSpacing("Aluno: 123 - Fulano"), "7.5 775.5")))
      << t1;
  // Copied into strings because later matches overwrite m, while both tags are compared again
  // further down.
  const std::string state1 = m[1], font = m[2];
  EXPECT_EQ(Contents(1), (std::vector<std::string>{"q", "T1", "Q", "q", "C", "Q"}));

  TgtPDDictionary* state = Resource(1, TgtPDResourceType::resExtGState, state1);
  ASSERT_NE(state, nullptr);
  // The state is an object of its own that the page's resources refer to, not a dictionary written
  // in place.
  EXPECT_FALSE(state->IsDirect());
  EXPECT_EQ(state->LookUpName("Type"), "ExtGState");
  // The alphas must be stored as reals even though their value is a whole 1.
  ASSERT_TRUE(state->LookUp("ca")->IsReal() && state->LookUp("CA")->IsReal());
  EXPECT_EQ(state->LookUp("ca")->GetNumber(), 1.0);
  EXPECT_EQ(state->LookUp("CA")->GetNumber(), 1.0);
  TgtPDDictionary* fontDict = Resource(1, TgtPDResourceType::resFont, font);
  ASSERT_NE(fontDict, nullptr);
  EXPECT_EQ(fontDict->LookUpName("Subtype"), "TrueType");
  EXPECT_EQ(fontDict->LookUpName("Encoding"), "WinAnsiEncoding");

  const std::string t2 = Line("Turma: 3A", 30);
  ASSERT_TRUE(std::regex_match(
      t2, m, LineOperators("Turma: 3A", HalfCharSpacing("Turma: 3A"), "7.5 760.5")))
      << t2;
  // A second line gets its own graphics state but goes on using the first line's font.
  EXPECT_NE(m[1], state1);
  EXPECT_EQ(m[2], font);
  // The UTF-8 pair C3 A1 has to reach the stream as the single byte E1.
  const std::string t3 = Line("Disciplina: Matem\xC3\xA1tica", 50);
  ASSERT_TRUE(
      std::regex_match(t3, m,
                       LineOperators("Disciplina: Matem\xE1tica",
                                     HalfCharSpacing("Disciplina: Matem\xE1tica"), "7.5 745.5")))
      << t3;
  EXPECT_EQ(m[2], font);
  // Found again by its base font: the widths were rewritten as 224 integers.
  const auto* widths = fontDict->LookUpAs<TgtPDArray>("Widths");
  ASSERT_NE(widths, nullptr);
  ASSERT_EQ(widths->GetLength(), 224u);
  for (std::size_t i = 0; i < widths->GetLength(); ++i) EXPECT_TRUE(widths->Get(i)->IsInteger());
  // Codes 32 to 255 inclusive make up the 224 widths.
  EXPECT_EQ(fontDict->LookUpInteger("FirstChar", -1), 32);
  EXPECT_EQ(fontDict->LookUpInteger("LastChar", -1), 255);

  TgtImageWatermarkTemplate logo;
  logo.SetImage(test::GradientBitmap(100, 64));
  logo.FOverlay = true;
  logo.FHorizPos = TgtHorizontalPosition::hpRight;
  logo.FVertPos = TgtVerticalPosition::vpTop;
  logo.FWidth = 100;
  logo.FHeight = 64;
  FDoc.InsertWatermark(logo, "1-2");
  // The one insert stamped both pages, and each has its own current stream, so both are labelled
  // before Contents is read.
  LastDrawing(2, "IMG");
  const std::string image = LastDrawing(1, "IMG");
  // The logo measures 75 x 48 points, and the matrix puts it flush in the top-right corner: 612 -
  // 75 = 537 and 792 - 48 = 744.
  ASSERT_TRUE(
      std::regex_match(image, m,
                       std::regex("/PPGS\\d+ gs\r\n"
                                  "q\r\n"
                                  "0 g 0 G\r\n"
                                  "75\\.000 0\\.000 0\\.000 48\\.000 537\\.000 744\\.000 cm\r\n"
                                  "/(PPXbj\\d+) Do\r\n"
                                  "Q\r\n")))
      << image;
  TgtPDBaseObject* xobject =
      Page(1).GetResource()->GetSubDictionary(TgtPDResourceType::resXObject)->LookUp(m[1].str());
  ASSERT_TRUE(xobject && xobject->IsStream());
  EXPECT_EQ(As<TgtPDStream>(xobject)->GetDict()->LookUpInteger("Width", 0), 100);
  EXPECT_EQ(As<TgtPDStream>(xobject)->GetDict()->LookUpInteger("Height", 0), 64);

  // A stamp wraps everything already there in q and Q, so the pairs nest. The latest line stands
  // outermost and first, and the logo, drawn over the page, comes last. Four stamps of five
  // streams and the page's own make 21.
  EXPECT_EQ(Contents(1),
            (std::vector<std::string>{"q", "q", "T3", "Q", "q", "q", "T2", "Q", "q",   "q", "T1",
                                      "Q", "q", "C",  "Q", "Q", "Q", "Q",  "q", "IMG", "Q"}));
  EXPECT_EQ(Contents(2), (std::vector<std::string>{"q", "C", "Q", "q", "IMG", "Q"}));

  test::TempDir dir;
  const auto path = dir.Path() / "stamped.pdf";
  // The saved file is then judged by tools outside the library, which shows that the spliced
  // streams still form a page whose text can be read.
  FDoc.SaveToFile(path);
  EXPECT_TRUE(test::QpdfAccepts(path.string()));
  const auto pages = test::PageTexts(path.string());
  ASSERT_EQ(pages.size(), 2u);
  for (const char* text :
       {"Aluno: 123 - Fulano", "Turma: 3A", "Disciplina: Matemática", "Marker of page 1"}) {
    EXPECT_NE(pages[0].find(text), std::string::npos) << text;
  }
  EXPECT_NE(pages[1].find("Marker of page 2"), std::string::npos);
}

TEST_F(StampGoldenTest, TeacherLineIsWindows1252) {
  const std::string t = Line("C\xC3\x93PIA DO PROFESSOR", 10);
  // The UTF-8 pair C3 93 becomes the one byte D3.
  EXPECT_NE(t.find("(C\xD3PIA DO PROFESSOR) Tj\r\n"), std::string::npos) << t;
}

TEST_F(StampGoldenTest, TextOperatorsEscapeSplitAndTurn) {
  TgtFont font("Calibri", 10, 0, 0);
  TgtPDPage& page = Page(1);
  // Setting the mode again before each TextOut gives the next text a stream of its own; the
  // comparison at the end of this test relies on that.
  page.SetRenderMode(TgtPDRenderMode::rmOverLay);
  // Unescaped, the parentheses and the backslash would change where the PDF string ends.
  page.TextOut("A(1)\\", font, 7.5, 92, 0, 0);
  EXPECT_NE(page.GetCurrentContentStream()->GetData().find("(A\\(1\\)\\\\) Tj\r\n"),
            std::string::npos);

  page.SetRenderMode(TgtPDRenderMode::rmOverLay);
  // The line break yields two text objects. The first baseline is 792 - 92 - 7.5 = 692.5, and the
  // second lies one leading of 10 points lower.
  page.TextOut("One\r\nTwo", font, 7.5, 92, 0, 0);
  const std::string two = page.GetCurrentContentStream()->GetData();
  EXPECT_TRUE(std::regex_search(two, std::regex("10 TL\r\n/PPFnt\\d+ 10 Tf\r\n7\\.5 692\\.5 Td\r\n"
                                                "\\(One\\) Tj[^]*10 TL\r\n/PPFnt\\d+ 10 Tf\r\n"
                                                "7\\.5 682\\.5 Td\r\n\\(Two\\) Tj")))
      << two;

  page.SetRenderMode(TgtPDRenderMode::rmOverLay);
  // Empty text still sets the colour but opens no text object.
  page.TextOut("", font, 7.5, 92, 0, 0);
  EXPECT_EQ(page.GetCurrentContentStream()->GetData(), "0.0000 0.0000 0.0000 rg\r\n");
}

TEST_F(StampGoldenTest, TextOnATurnedPageIsPlacedByAMatrix) {
  Page(1).SetRotate(90);
  // The matrix sends a text point (x, y) to (16.5 - y, 7.5 + x), so the line climbs the unturned
  // page and reads left to right once the page is shown turned. The position is wholly in the
  // matrix, which leaves Td at 0 0.
  const std::string t = Line("Aluno: 1", 10);
  // Text space turned a quarter, its origin on the baseline 7.5 + 9 points
  // from the displayed top edge (the user-space left edge) and 7.5 points
  // from the displayed left edge (the user-space bottom edge).
  EXPECT_TRUE(
      std::regex_search(t, std::regex("2 Tr\r\n0\\.0000 0\\.0000 0\\.0000 rg\r\nq\r\n"
                                      "0\\.000 1\\.000 -1\\.000 0\\.000 16\\.500 7\\.500 cm\r\n"
                                      "BT\r\n[^]*0 0 Td\r\n\\(Aluno: 1\\) Tj\r\nET\r\nQ\r\n$")))
      << t;
}

TEST_F(StampGoldenTest, FontUnavailableRaisesAndLeavesThePageAlone) {
  const TgtFontDescription missing{"No Such Family Rotulix", 12, 0, 0, 0};
  const auto before = Contents(1);
  // The font has to be resolved before the contents are touched; otherwise a failed stamp would
  // leave extra streams on the page.
  EXPECT_THROW(InsertTextWatermark(FDoc, "Aluno: 1", "1", &missing, 0, false, 10, 10,
                                   TgtHorizontalPosition::hpCustom, TgtVerticalPosition::vpCustom,
                                   TgtWrtMode::wmHorizontal, 100, 0),
               ExFontNotAvailable);
  EXPECT_EQ(Contents(1), before);
}

// A document whose page 3 already holds a font of the stamping font's
// base font (or of a subset of it); page 1 may use the same tag for
// another font.
std::string DocumentWithFontOnPage3(const std::string& baseFont, bool tagTakenOnPage1 = false) {
  // Objects 3 to 5 are the pages, which share content stream 6. Object 7 is the font on page 3
  // that may be borrowed, and object 8 an unrelated Helvetica.
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 612 792] >>");
  // When the tag is taken, F9 means object 8 on page 1 and object 7 on page 3.
  pdf.Add(3, std::string("<< /Type /Page /Parent 2 0 R /Contents 6 0 R ") +
                 (tagTakenOnPage1 ? "/Resources << /Font << /F9 8 0 R >> >> " : "") + ">>");
  pdf.Add(4, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>");
  pdf.Add(5,
          "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Resources << /Font << /F9 7 0 R >> "
          ">> >>");
  pdf.AddStream(6, "", "0 0 m 1 1 l S");
  // Only two widths are given, so a rewrite to the full range shows in the array's length.
  pdf.Add(7, "<< /Type /Font /Subtype /TrueType /BaseFont /" + baseFont +
                 " /FirstChar 32 /LastChar 33 /Widths [250 300] /Encoding /WinAnsiEncoding >>");
  pdf.Add(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  return pdf.Build();
}

TEST(StampFontReuseTest, ExistingFontOfTheSameBaseFontIsLentToThePage) {
  TgtFont font("Calibri", 12, 0, 0);
  // The name comes from the class that writes stamp fonts, so the document's font matches whatever
  // spelling it uses.
  const std::string baseFont = TgtPD8bitFont(nullptr, font, nullptr).GetName();
  for (const bool subset : {false, true}) {
    SCOPED_TRACE(subset ? "subset" : "whole");
    TgtPDDocument doc;
    doc.LoadDocument(std::make_shared<TgtMemoryStream>(
        DocumentWithFontOnPage3(subset ? "ABCDEF+" + baseFont : baseFont)));
    // Read before stamping. In the whole-font case the stamp then adds six objects: its drawing,
    // two q and Q pairs, and one graphics state.
    const std::uint32_t lastBefore = doc.GetLastObjectNumber();
    TgtPDPage& page = *doc.GetPage(1);
    page.SetRenderMode(TgtPDRenderMode::rmUnderLay);
    page.TextOut("Aluno", font, 10, 10, 0, 0);
    const std::string data = page.GetCurrentContentStream()->GetData();
    auto* fonts = page.GetResource()->GetSubDictionary(TgtPDResourceType::resFont);
    ASSERT_NE(fonts, nullptr);
    auto* f9 = doc.GetBaseDoc()->GetObject(7);
    auto* widths = As<TgtPDDictionary>(f9)->LookUpAs<TgtPDArray>("Widths");
    if (!subset) {
      EXPECT_NE(data.find("/F9 12 Tf"), std::string::npos) << data;
      ASSERT_NE(fonts->LookupRefObj("F9"), nullptr);
      // The page refers to the same object 7 that page 3 uses, not to a copy.
      EXPECT_EQ(fonts->LookupRefObj("F9")->ObjNumber(), 7u);
      EXPECT_EQ(widths->GetLength(), 224u);
      EXPECT_EQ(As<TgtPDDictionary>(f9)->LookUpInteger("LastChar", 0), 255);
      // Only the stamp's own streams and graphics state are new.
      EXPECT_EQ(doc.GetLastObjectNumber(), lastBefore + 6);
    } else {
      // A subset may lack glyphs the stamp needs, so it is not borrowed: the stamp gets a font of
      // its own and the subset keeps its two widths.
      EXPECT_EQ(data.find("/F9 "), std::string::npos);
      EXPECT_TRUE(std::regex_search(data, std::regex("/PPFnt\\d+ 12 Tf")));
      EXPECT_EQ(widths->GetLength(), 2u);
    }
  }
}

TEST(StampFontReuseTest, LentFontGetsANewTagWhereThePageUsesItsTagForAnotherFont) {
  TgtFont font("Calibri", 12, 0, 0);
  const std::string baseFont = TgtPD8bitFont(nullptr, font, nullptr).GetName();
  TgtPDDocument doc;
  doc.LoadDocument(std::make_shared<TgtMemoryStream>(DocumentWithFontOnPage3(baseFont, true)));
  TgtPDPage& page = *doc.GetPage(1);
  page.SetRenderMode(TgtPDRenderMode::rmUnderLay);
  page.TextOut("Aluno", font, 10, 10, 0, 0);
  std::smatch m;
  const std::string data = page.GetCurrentContentStream()->GetData();
  ASSERT_TRUE(std::regex_search(data, m, std::regex("/(PPFnt\\d+) 12 Tf"))) << data;
  auto* fonts = page.GetResource()->GetSubDictionary(TgtPDResourceType::resFont);
  // Page 1's own F9 still leads to Helvetica, so its existing text is unaffected, while the new
  // tag leads to the borrowed object 7.
  EXPECT_EQ(fonts->LookupRefObj("F9")->ObjNumber(), 8u);
  EXPECT_EQ(fonts->LookupRefObj(m[1].str())->ObjNumber(), 7u);
}

}  // namespace
}  // namespace rotulix::pdf
