// Watermark placement: measurement units, page ranges, the position rules,
// placeholders and line splitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/facade/CustomWatermarkTemplate.h"
#include "pdf/facade/ImageWatermarkTemplate.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/PageRange.h"
#include "pdf/facade/TextWatermarkTemplate.h"
#include "tests/pdf/document/DocumentFixtures.h"

namespace rotulix::pdf {
namespace {

using enum TgtMeasurementUnit;

TEST(MeasurementUnitTest, ConvertsToPointsAndBack) {
  struct Row {
    TgtMeasurementUnit unit;
    double value;
    double points;
  };
  for (const Row& row : {Row{muPixels, 10, 7.5}, Row{muPoints, 10, 10}, Row{muInches, 2, 144},
                         Row{muMM, 10, 28.3464}, Row{muTwips, 20, 1},
                         Row{static_cast<TgtMeasurementUnit>(9), 5, 5}}) {
    SCOPED_TRACE(static_cast<int>(row.unit));
    EXPECT_DOUBLE_EQ(ConvertToPDFUnit(row.unit, row.value), row.points);
    // The way back is compared with a small tolerance, because a factor such as 2.83464 for
    // millimetres need not round back to the exact double.
    EXPECT_NEAR(ConvertToMU(row.unit, row.points), row.value, 1e-12);
  }
}

TEST(PageRangeTest, NamesPagesInOrderWithDuplicates) {
  struct Row {
    const char* range;
    int pageCount;
    std::vector<int> pages;
  };
  // An empty range means the whole document, and a missing bound means the first or last page. A
  // lone "-" lacks both bounds, so in "1 - 3" the middle item adds pages 1 to 5 between the single
  // pages 1 and 3. Repeated pages stay repeated, and spaces or tabs around an item are dropped.
  for (const Row& row : {
           Row{"", 5, {1, 2, 3, 4, 5}},
           Row{"3", 5, {3}},
           Row{"2-", 5, {2, 3, 4, 5}},
           Row{"-2", 5, {1, 2}},
           Row{"1,3-4", 5, {1, 3, 4}},
           Row{"1 - 3", 5, {1, 1, 2, 3, 4, 5, 3}},  // items "1", "-", "3"
           Row{"1,1", 3, {1, 1}},
           Row{"5-5", 5, {5}},
           Row{" 2 ,\t4 ", 5, {2, 4}},
       }) {
    SCOPED_TRACE(row.range);
    EXPECT_EQ(GetPages(row.range, row.pageCount), row.pages);
  }
}

TEST(PageRangeTest, RefusesRangesThatNameNoPage) {
  struct Row {
    const char* range;
    int pageCount;
    const char* message;
  };
  // A single number outside the document is reported as a page number; the other rows are reported
  // as ranges. A bad item in a list quotes the whole list, as "1,x-3" shows. The empty range on
  // zero pages is reported as 1-0, and 99999999999 does not fit a 32-bit int, so it is a bad range
  // and not a bad page number.
  for (const Row& row : {
           Row{"6", 5, "Invalid page number (6)"},
           Row{"0", 5, "Invalid page number (0)"},
           Row{"4-2", 5, "Invalid page range (4-2)"},
           Row{"a", 5, "Invalid page range (a)"},
           Row{"1,x-3", 5, "Invalid page range (1,x-3)"},
           Row{"2-9", 5, "Invalid page range (2-9)"},
           Row{"1,,2", 5, "Invalid page range (1,,2)"},
           Row{"", 0, "Invalid page range (1-0)"},
           Row{"\"1,2\"", 5, "Invalid page range (\"1,2\")"},  // quotes make one item
           Row{"99999999999", 5, "Invalid page range (99999999999)"},
       }) {
    SCOPED_TRACE(row.range);
    try {
      GetPages(row.range, row.pageCount);
      // Reached only when GetPages returns normally. The failure is not fatal, so the remaining
      // rows still run.
      ADD_FAILURE() << "no error";
    } catch (const EInvalidPageError& e) {
      EXPECT_STREQ(e.what(), row.message);
    }
  }
}

// One row of the position table: a rule for each axis, a rotation in degrees and the resulting
// corner in points.
struct XYCase {
  TgtHorizontalPosition horizontal;
  TgtVerticalPosition vertical;
  int rotation;
  double x;
  double y;
};

// An object 75 x 48 points on a page 595 x 842, by rule and rotation.
TEST(GetXYTest, PositionRulesByRotation) {
  using enum TgtHorizontalPosition;
  using enum TgtVerticalPosition;
  const double pw = 595, ph = 842, w = 75, h = 48;
  // Rotation picks a separate formula for certain angles; 200, 300 and 315 give the unrotated
  // result. For the centred rule at 0 degrees x is 297.5 - 37.5 = 260 and y is 421 - 24 = 397,
  // while at 90 degrees they become 285.5 and 445. At the right edge with 270 degrees, top and
  // bottom both give y = -48. These numbers fix where existing watermarks land, so a tidier
  // formula would move them.
  for (const XYCase& c : {
           XYCase{hpRight, vpTop, 0, pw - w, 0},
           XYCase{hpLeft, vpTop, 0, 0, 0},
           XYCase{hpLeft, vpTop, 45, 2 * h, 1.4 * h * 2},
           XYCase{hpLeft, vpTop, -90, 2 * h, 1.4 * h * 2},
           XYCase{hpLeft, vpMiddle, 180, 1.4 * w, ph / 2 - h},
           XYCase{hpLeft, vpMiddle, 270, h, ph / 2 - w},
           XYCase{hpLeft, vpTop, 300, 0, 0},
           XYCase{hpCenter, vpMiddle, 0, pw / 2 - w / 2, ph / 2 - h / 2},
           XYCase{hpCenter, vpMiddle, 45, pw / 2 - w / 4.5, ph / 2 + h / 2},
           XYCase{hpCenter, vpMiddle, 90, pw / 2 - h / 4, ph / 2 + h / 2},
           XYCase{hpCenter, vpMiddle, 135, pw / 2 + w / 2, ph / 2 - h},
           XYCase{hpCenter, vpMiddle, 270, pw / 2 + h / 2, ph / 2 - w},
           XYCase{hpCenter, vpMiddle, 200, pw / 2 - w / 2, ph / 2 - h / 2},
           XYCase{hpRight, vpTop, 90, pw - h, 1.4 * h * 2},
           XYCase{hpRight, vpTop, 180, pw, -h},
           XYCase{hpRight, vpTop, 270, pw, -h},
           XYCase{hpRight, vpTop, 315, pw - w, 0},
           XYCase{hpRight, vpBottom, 0, pw - w, ph - h},
           XYCase{hpRight, vpBottom, 270, pw, -h},
       }) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.horizontal) << "/"
                                      << static_cast<int>(c.vertical) << " at " << c.rotation);
    TgtCustomWatermarkTemplate t;
    t.FHorizPos = c.horizontal;
    t.FVertPos = c.vertical;
    // No row expects -1, so an axis that GetXY leaves unwritten shows up as a failure.
    double x = -1, y = -1;
    // Page and object sizes are already in points. The pixel unit must not scale them: the
    // expected values use w and h unconverted.
    t.GetXY(x, y, pw, ph, w, h, muPixels, c.rotation);
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
  }
}

TEST(GetXYTest, CustomPositionsAreConvertedAndOthersLeftAlone) {
  TgtCustomWatermarkTemplate t;
  t.FX = 10;
  t.FY = 50;
  double x = 0, y = 0;
  // Custom positions depend only on FX, FY and the unit: 10 and 50 pixels give 7.5 and 37.5 points
  // whatever the page width. The template is not told to use custom rules, so this also relies on
  // them being the default.
  for (const double pageWidth : {100.0, 612.0, 2000.0}) {
    t.GetXY(x, y, pageWidth, 792, 75, 48, muPixels, 0);
    EXPECT_DOUBLE_EQ(x, 7.5);
    EXPECT_DOUBLE_EQ(y, 37.5);
  }
  // Neither cast value selects a rule, so GetXY must leave the caller's x and y as they were.
  t.FHorizPos = static_cast<TgtHorizontalPosition>(7);
  t.FVertPos = static_cast<TgtVerticalPosition>(9);
  x = 123, y = 456;
  t.GetXY(x, y, 612, 792, 75, 48, muPixels, 0);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
}

TEST(TemplateDefaultsTest, ConstructorsLeaveTheDocumentedValues) {
  TgtTextWatermarkTemplate text;
  EXPECT_EQ(text.FHorizPos, TgtHorizontalPosition::hpCustom);
  EXPECT_EQ(text.FVertPos, TgtVerticalPosition::vpCustom);
  EXPECT_FALSE(text.FOverlay);
  EXPECT_EQ(text.FStrokeOpacity, 100);
  EXPECT_EQ(text.FRenderMode, TgtRenderMode::rmFill);
  EXPECT_EQ(text.FFontEncoding, TgtFontEncoding::feWinAnsiEncoding);
  EXPECT_EQ(text.FFont.Charset, 0);
  TgtFontDescription font{"Calibri", 12, 0, 0x123456, 0};
  text.SetFont(font);
  // Changing the local description after SetFont must not reach the template, which keeps its own
  // copy.
  font.Name = "Changed";
  EXPECT_EQ(text.FFont.Name, "Calibri");
  EXPECT_EQ(text.FFont.Color, 0x123456u);

  TgtImageWatermarkTemplate image;
  EXPECT_EQ(image.FFillOpacity, 100);
  EXPECT_EQ(image.FOutImageFormat, iwoBMP);
  EXPECT_FALSE(image.HasImage());
}

// Loads a five-page document before each test, which is where the total of 5 in the expectations
// comes from. A failed load is fatal in SetUp, so the test body is then skipped.
class PlaceholderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bytes = test::MarkedDocument(5).Build();
    // This stream is gone before the test body runs, so the document has to work without it after
    // loading.
    TgtMemoryStream stream(bytes);
    ASSERT_TRUE(FDoc.LoadFromStream(stream));
  }
  TgtPDFDocument FDoc;
};

// The current page comes from the argument and the total from the loaded document. Text around the
// markers keeps its letter case, and the two UTF-8 bytes of the accented letter pass through
// untouched.
TEST_F(PlaceholderTest, PageNumbersIgnoreLetterCaseAndKeepTheRest) {
  EXPECT_EQ(FDoc.ReplacePlaceHolders("Page <%pageno%> of <%TOTPAGE%>", 2), "Page 2 of 5");
  EXPECT_EQ(FDoc.ReplacePlaceHolders("AbC <%PageNo%> dEf <%pAgEnO%>", 3), "AbC 3 dEf 3");
  EXPECT_EQ(FDoc.ReplacePlaceHolders("", 1), "");
  EXPECT_EQ(FDoc.ReplacePlaceHolders("Aluno: Jo\xC3\xA3o <%PageNo%>", 1), "Aluno: Jo\xC3\xA3o 1");
}

TEST_F(PlaceholderTest, DatesAreFilledIn) {
  // The filled-in text depends on the clock, so the test checks only that no marker is left and
  // that the separator survives.
  const std::string text = FDoc.ReplacePlaceHolders("<%ShortDate%>|<%LongTime%>", 1);
  EXPECT_EQ(text.find("<%"), std::string::npos);
  EXPECT_NE(text.find('|'), std::string::npos);
}

TEST_F(PlaceholderTest, OtherPlaceholdersAreLeftAsTheyAre) {
  EXPECT_EQ(FDoc.ReplacePlaceHolders("Curso: <%Course%>.", 1), "Curso: <%Course%>.");
  // An unknown name or an empty one is copied as it stands, and the scan goes on to replace the
  // known marker after it.
  EXPECT_EQ(FDoc.ReplacePlaceHolders("<%Course%>; <%%> <%PageNo%>", 4), "<%Course%>; <%%> 4");
}

TEST(ControlStringsTest, SplitsAtLineFeedsAndLoneCarriageReturns) {
  struct Row {
    std::string text;
    bool hadBreak;
    std::vector<std::string> lines;
  };
  // CR LF counts as one break. A break at the very end still opens an empty last line, so two CR
  // LF pairs give three lines, whereas empty text gives no line at all.
  for (const Row& row : {
           Row{"A", false, {"A"}},
           Row{"A\rB", true, {"A", "B"}},
           Row{"A\nB", true, {"A", "B"}},
           Row{"A\r\nB", true, {"A", "B"}},
           Row{"A\n", true, {"A", ""}},
           Row{"A\r", true, {"A", ""}},
           Row{"", false, {}},
           Row{"\r\n\r\n", true, {"", "", ""}},
       }) {
    // The old entry must vanish in every row, even for empty text, which shows that the output
    // list is replaced and not appended to.
    std::vector<std::string> lines{"left over"};
    EXPECT_EQ(TgtPDFDocument::ProcessControlStrings(row.text, lines), row.hadBreak);
    EXPECT_EQ(lines, row.lines);
  }
}

}  // namespace
}  // namespace rotulix::pdf
