// Line and shape stamps: state before the path, the path itself, and the
// painting operator chosen by which colours are set.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/PageRange.h"
#include "pdf/facade/ShapeWatermarks.h"
#include "pdf/facade/TextWatermarkTemplate.h"
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDContents.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDResource.h"
#include "platform/FontLookup.h"
#include "tests/pdf/document/DocumentFixtures.h"

namespace rotulix::pdf {
namespace {

// Stamps one shape at a time onto a fresh one-page document and matches the whole drawing stream
// against a regular expression, so an extra, absent or reordered operator fails the case. A shape
// case pairs a function that fills in and inserts a template with the operators expected from it.
// The tests after the table cover which pages a range stamps, how an installed font file is read,
// and how it is embedded in full.
constexpr std::uint32_t kRed = 0x0000FF;
// Colours keep red in the low byte and blue in the third, so 0xFF0000 is written as 0 0 1 in the
// rg operator.
constexpr std::uint32_t kBlue = 0xFF0000;

struct ShapeCase {
  const char* name;
  std::function<void(TgtPDFDocument&)> insert;
  std::string operators;  // a regular expression for the whole drawing stream
};

class ShapeStampTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeStampTest, WritesStateThenPathThenPaint) {
  TgtPDFDocument doc;
  TgtMemoryStream source(test::MarkedDocument(1).Build());
  ASSERT_TRUE(doc.LoadFromStream(source));
  // In points the template's coordinates reach the stream unscaled, and only Y is turned round: 20
  // from the top of a page 792 high becomes 772 from the bottom.
  doc.SetMeasurementUnit(TgtMeasurementUnit::muPoints);
  GetParam().insert(doc);
  // The current content stream holds just the stamp's drawing; the page's own contents are in
  // other streams and do not disturb the match.
  const std::string data = doc.GetPDDocument()->GetPage(1)->GetCurrentContentStream()->GetData();
  EXPECT_TRUE(std::regex_match(data, std::regex(GetParam().operators))) << data;
}

// Callers must name Shape, because it cannot be deduced from a lambda passed as a std::function.
template <class Shape>
std::function<void(TgtPDFDocument&)> Insert(std::function<void(Shape&)> set) {
  // Captures set by value, since the returned function runs long after Insert has returned.
  return [set](TgtPDFDocument& doc) {
    // A new shape for each call, so fields that a case leaves alone keep the template's defaults.
    Shape shape;
    set(shape);
    doc.InsertWatermark(shape, "1");
  };
}

// The state of a closed shape: width, alphas, pen and brush colours.
const std::string kClosedState =
    "1 w\r\n/PPGS\\d+ gs\r\n1\\.0000 0\\.0000 0\\.0000 RG\r\n0\\.0000 0\\.0000 1\\.0000 rg\r\n";
// A circle of radius 10 around (100, 100): four quarter arcs from its
// lowest point on the page (Y 110 from the top, 682 up from the bottom).
const std::string kCirclePath =
    "100 682 m\r\n105\\.522847498 682 110 686\\.477152502 110 692 c\r\n"
    "110 697\\.522847498 105\\.522847498 702 100 702 c\r\n"
    "94\\.477152502 702 90 697\\.522847498 90 692 c\r\n"
    "90 686\\.477152502 94\\.477152502 682 100 682 c\r\n";

// The last argument turns a case's name into part of the test's name, so names must be unique and
// made of characters that gtest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeStampTest,
    ::testing::Values(
        ShapeCase{"Line", Insert<TgtLineWatermarkTemplate>([](auto& s) {
                    s.FInitialPoint = {10, 20};
                    s.FEndPoint = {110, 20};
                    s.FStrokeColor = kRed;
                    s.FPenWidth = 0.5;
                  }),
                  "1\\.0000 0\\.0000 0\\.0000 RG\r\n/PPGS\\d+ gs\r\n0\\.5 w\r\n10 772 m\r\n"
                  "110 772 l\r\nS\r\n"},
        ShapeCase{"CircleStrokeAndFill", Insert<TgtCircleWaterMarkTemplate>([](auto& s) {
                    // The centre lies at 792 - 100 = 692. The control points stand 10 *
                    // 0.5522847498 from the ends of an arc, hence 105.522847498 and 686.477152502.
                    s.FCenter = {100, 100};
                    s.FRadius = 10;
                    s.FStrokeColor = kRed;
                    s.FFillcolor = kBlue;
                  }),
                  kClosedState + kCirclePath + "B\\*\r\n"},
        ShapeCase{"CircleStrokeOnly", Insert<TgtCircleWaterMarkTemplate>([](auto& s) {
                    s.FCenter = {100, 100};
                    s.FRadius = 10;
                    // With no fill set, a white brush is still written to the state; it is the
                    // operator S that leaves the inside unpainted.
                    s.FStrokeColor = kRed;
                  }),
                  "1 w\r\n/PPGS\\d+ gs\r\n1\\.0000 0\\.0000 0\\.0000 RG\r\n"
                  "1\\.0000 1\\.0000 1\\.0000 rg\r\n" +
                      kCirclePath + "S\r\n"},
        ShapeCase{"CircleFillOnly", Insert<TgtCircleWaterMarkTemplate>([](auto& s) {
                    s.FCenter = {100, 100};
                    s.FRadius = 10;
                    // The pen is switched off explicitly. White is then written as its colour, and
                    // f* fills without drawing the outline.
                    s.FStrokeColor = kNoColor;
                    s.FFillcolor = kBlue;
                  }),
                  "1 w\r\n/PPGS\\d+ gs\r\n1\\.0000 1\\.0000 1\\.0000 RG\r\n"
                  "0\\.0000 0\\.0000 1\\.0000 rg\r\n" +
                      kCirclePath + "f\\*\r\n"},
        ShapeCase{"Ellipse", Insert<TgtEllipseWaterMarkTemplate>([](auto& s) {
                    s.FCenter = {100, 100};
                    // The major radius runs horizontally: 100 + 20 * 0.5522847498 = 111.045694996,
                    // while the Y values equal those of the circle. The pattern spells out the
                    // first and last arcs; [^]* skips the two between, line breaks included, which
                    // a dot would not match.
                    s.FMajorRadius = 20;
                    s.FMinorRadius = 10;
                    s.FStrokeColor = kRed;
                    s.FFillcolor = kBlue;
                  }),
                  kClosedState +
                      "100 682 m\r\n111\\.045694996 682 120 686\\.477152502 120 692 c\r\n[^]*"
                      "80 686\\.477152502 88\\.954305004 682 100 682 c\r\nB\\*\r\n"},
        ShapeCase{"Square", Insert<TgtPolygonWatermark>([](auto& s) {
                    s.FCenter = {100, 100};
                    s.FNoOfSides = 4;
                    // The radius follows from the side as 20 / (2 * sin 45°) = 14.142135623731,
                    // which puts the top vertex at 692 + 14.142135623731. The vertices then run to
                    // the left, and a final line back to the first closes the outline.
                    s.FSideLength = 20;
                    s.FStrokeColor = kRed;
                    s.FFillcolor = kBlue;
                  }),
                  // Vertices on a circle of radius 10 * sqrt(2), the first
                  // straight above the centre.
                  kClosedState + "100 706\\.142135623731 m\r\n85\\.857864376269 692 l\r\n"
                                 "100 677\\.857864376269 l\r\n114\\.142135623731 692 l\r\n"
                                 "100 706\\.142135623731 l\r\nB\\*\r\n"},
        ShapeCase{"DegeneratePolygon", Insert<TgtPolygonWatermark>([](auto& s) {
                    s.FCenter = {100, 100};
                    // Two sides enclose nothing: the state is still written, but neither a path
                    // nor a painting operator follows it.
                    s.FNoOfSides = 2;
                    s.FSideLength = 20;
                    s.FStrokeColor = kRed;
                    s.FFillcolor = kBlue;
                  }),
                  kClosedState},
        ShapeCase{"RectangleWithoutFill", Insert<TgtRectangleWatermarkTemplate>([](auto& s) {
                    // The points are the top-left and bottom-right corners. The re operator takes
                    // the lower-left one with a size, so Y is 792 - 60 = 732 and the height 60 -
                    // 10 = 50.
                    s.FInitialPoint = {10, 10};
                    s.FEndPoint = {110, 60};
                    s.FStrokeColor = kRed;
                  }),
                  "1\\.0000 0\\.0000 0\\.0000 RG\r\n1\\.0000 1\\.0000 1\\.0000 rg\r\n"
                  "/PPGS\\d+ gs\r\n1 w\r\n10 732 100 50 re\r\nS\r\n"},
        ShapeCase{"RectangleFilled", Insert<TgtRectangleWatermarkTemplate>([](auto& s) {
                    s.FInitialPoint = {10, 10};
                    s.FEndPoint = {110, 60};
                    s.FStrokeColor = kRed;
                    // Rectangles are painted with B, the nonzero winding rule, where the circle,
                    // ellipse and polygon use the even-odd B*.
                    s.FFillcolor = kBlue;
                  }),
                  "1\\.0000 0\\.0000 0\\.0000 RG\r\n0\\.0000 0\\.0000 1\\.0000 rg\r\n"
                  "/PPGS\\d+ gs\r\n1 w\r\n10 732 100 50 re\r\nB\r\n"},
        ShapeCase{"CurveWithoutControlPoints", Insert<TgtCurveWaterMarkTemplate>([](auto& s) {
                    // Without control points the curve takes its start as the first and its end as
                    // the second, which draws a straight line.
                    s.FInitialPoint = {10, 20};
                    s.FEndPoint = {110, 20};
                  }),
                  "1 w\r\n/PPGS\\d+ gs\r\n0\\.0000 0\\.0000 0\\.0000 RG\r\n10 772 m\r\n"
                  "10 772 110 772 110 772 c\r\nS\r\n"},
        ShapeCase{"Curve", Insert<TgtCurveWaterMarkTemplate>([](auto& s) {
                    s.FInitialPoint = {10, 20};
                    // Control points are turned round like the ends: Y 0 becomes 792 and Y 40
                    // becomes 752.
                    s.FFirstControlPoint = {40, 0};
                    s.FSecondControlPoint = {80, 40};
                    s.FEndPoint = {110, 20};
                  }),
                  "1 w\r\n/PPGS\\d+ gs\r\n0\\.0000 0\\.0000 0\\.0000 RG\r\n10 772 m\r\n"
                  "40 792 80 752 110 772 c\r\nS\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InsertWatermarkTest, PagesOfTheRangeInOrderAndNothingBeforeALoad) {
  TgtPDFDocument empty;
  TgtLineWatermarkTemplate line;
  // Before a load there are no pages to stamp, and the call returns quietly instead of rejecting
  // page 1.
  EXPECT_NO_THROW(empty.InsertWatermark(line, "1"));

  TgtPDFDocument doc;
  TgtMemoryStream source(test::MarkedDocument(3).Build());
  ASSERT_TRUE(doc.LoadFromStream(source));
  // Page 2 exists and comes first in the range, yet stays unstamped because page 9 does not exist.
  EXPECT_THROW(doc.InsertWatermark(line, "2,9"), EInvalidPageError);
  // Refused before any page is stamped.
  EXPECT_EQ(doc.GetPDDocument()->GetPage(2)->GetCurrentContentStream(), nullptr);

  doc.InsertWatermark(line, "3,1,3");
  const auto streams = [&](int page) {
    return doc.GetPDDocument()->GetPage(page)->GetContents()->GetStreamCount();
  };
  // One stamp adds five streams: a q and Q pair around the old contents, another around the
  // drawing, and the drawing itself. So 1 + 5 = 6, and a second stamp makes 11.
  EXPECT_EQ(streams(1), 6u);
  EXPECT_EQ(streams(2), 1u);
  EXPECT_EQ(streams(3), 11u);  // stamped twice
}

TEST(TrueTypeFontDataTest, CompleteInstalledFileOrNothing) {
  TgtMemoryStream data;
  TgtCustomPDFDocument::GetTrueTypeFontData({"Calibri", 12, 0, 0, 0}, data);
  // The test needs Calibri, or whatever the lookup finds for that name, on the machine; the
  // assertion comes before the result is dereferenced.
  const auto installed = platform::FindInstalledFont("Calibri", false, false);
  ASSERT_TRUE(installed);
  EXPECT_EQ(data.Data(), installed->bytes);

  // Starts with content, so that a stream left alone can be told from one that was emptied.
  TgtMemoryStream untouched("kept");
  TgtCustomPDFDocument::GetTrueTypeFontData({"No Such Family Rotulix", 12, 0, 0, 0}, untouched);
  EXPECT_EQ(untouched.Data(), "kept");
}

TEST(TrueTypeFontDataTest, FullEmbeddingPutsTheFileIntoTheDescriptor) {
  TgtPDFDocument doc;
  TgtMemoryStream source(test::MarkedDocument(1).Build());
  ASSERT_TRUE(doc.LoadFromStream(source));
  TgtTextWatermarkTemplate text;
  text.FText = "Aluno";
  text.SetFont({"Calibri", 12, 0, 0, 0});
  text.FEmbedTrueTypeFonts = TgtFontEmbedding::tfeFull;
  doc.InsertWatermark(text, "1");
  TgtPDPage& page = *doc.GetPDDocument()->GetPage(1);
  const TgtPDDictionary* fonts = page.GetResource()->GetSubDictionary(TgtPDResourceType::resFont);
  ASSERT_NE(fonts, nullptr);
  const TgtPDDictionary* font = nullptr;
  for (std::size_t i = 0; i < fonts->GetLength(); ++i) {
    // rfind at position 0 tests for a prefix. It picks out the stamp's font and passes over fonts
    // the page has under other tags.
    if (fonts->GetKey(i)->rfind("PPFnt", 0) == 0) font = As<TgtPDDictionary>(fonts->GetValue(i));
  }
  ASSERT_NE(font, nullptr);
  const auto* descriptor = font->LookUpAs<TgtPDDictionary>("FontDescriptor");
  ASSERT_NE(descriptor, nullptr);
  // FontFile2 is the descriptor key under which PDF stores an embedded TrueType program.
  EXPECT_NE(descriptor->LookUp("FontFile2"), nullptr);
}

}  // namespace
}  // namespace rotulix::pdf
