// New drawing on pages: the streams a render-mode change splices into the
// contents, the operators the drawing calls write, their numbers, and where
// points land on turned and cropped pages.
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <map>
#include <memory>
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
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDContents.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDResource.h"
#include "tests/support/PdfBuilder.h"

namespace rotulix::pdf {
namespace {

using test::PdfBuilder;

// One page whose dictionary entries (besides Type and Parent) are given;
// object 4 is a content stream "C" when the page refers to it.
std::unique_ptr<TgtPDDocument> OnePage(const std::string& pageEntries,
                                       const std::string& extraObjects = "") {
  // The numbers are fixed: 1 catalog, 2 page tree, 3 page, 4 content stream, 5 the optional extra
  // object. Entries passed in by the tests rely on them. The tree node has neither media box nor
  // resources, so the page inherits nothing.
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R " + pageEntries + " >>");
  // Added even when the page does not refer to it, so the entries alone decide whether the page
  // has contents.
  pdf.AddStream(4, "", "0 0 m 10 10 l S");
  if (!extraObjects.empty()) pdf.Add(5, extraObjects);
  auto doc = std::make_unique<TgtPDDocument>();
  doc->LoadDocument(std::make_shared<TgtMemoryStream>(pdf.Build()));
  return doc;
}

std::unique_ptr<TgtPDDocument> LetterPage() {
  // 612 x 792 points. The height matters to the tests below: drawing calls measure y from the top,
  // so a y of 10 is written as 792 - 10 = 782.
  return OnePage("/MediaBox [0 0 612 792] /Contents 4 0 R");
}

// The page's contents as labels: "q" and "Q" for the one-operator streams,
// "C" for the original stream, "D1", "D2", ... for the drawing streams in
// the order they were made.
class ContentsLabels {
 public:
  // Keeps a reference only; the page, and the document that holds it, must outlive this object.
  explicit ContentsLabels(TgtPDPage& page) : FPage(page) {}

  // Makes a drawing stream and remembers its label.
  void Draw(TgtPDRenderMode mode) {
    // Each call starts a new stream and makes it the current one, even when the mode is the same
    // as before.
    FPage.SetRenderMode(mode);
    // The right side of an assignment is evaluated first since C++17, so size() does not yet count
    // the entry being added: the first stream becomes D1, not D2.
    FDrawings[FPage.GetCurrentContentStream()->GetPDStream()] =
        "D" + std::to_string(FDrawings.size() + 1);
  }

  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    // LookUpAs follows a reference, so an array stored as an indirect object is found as well.
    auto* array = FPage.GetPageDict()->LookUpAs<TgtPDArray>("Contents");
    if (!array) return {"not an array"};
    for (std::size_t i = 0; i < array->GetLength(); ++i) {
      auto* stream = As<TgtPDStream>(array->Get(i));
      if (!stream) {
        labels.push_back("?");
      } else if (const auto found = FDrawings.find(stream); found != FDrawings.end()) {
        // Drawing streams are recognised by address, before their data is looked at. A new one
        // holds just a line break and would otherwise be taken for "C".
        labels.push_back(found->second);
      } else {
        const std::string data = stream->GetDecodedData();
        // Matches the whole data, line break included; a wrapper stream with anything more in it
        // would be labelled "C" and fail the comparison.
        labels.push_back(data == "q\r\n" ? "q" : data == "Q\r\n" ? "Q" : "C");
      }
    }
    return labels;
  }

 private:
  TgtPDPage& FPage;
  std::map<const TgtPDStream*, std::string> FDrawings;
};

using Labels = std::vector<std::string>;
constexpr auto kOver = TgtPDRenderMode::rmOverLay;
constexpr auto kUnder = TgtPDRenderMode::rmUnderLay;

// The modes are applied in the order given, while the expected labels are in painting order.
struct SpliceCase {
  const char* name;
  bool withContents;
  std::vector<TgtPDRenderMode> modes;
  Labels expected;
};

class SpliceTest : public ::testing::TestWithParam<SpliceCase> {};

// Each mode change encloses all that is there in one q ... Q pair and puts the new stream, in a
// pair of its own, behind it for an overlay or before it for an underlay. After one overlay the
// list is q C Q q D1 Q; a second one encloses these six and adds q D2 Q, eleven streams in all.
// The nesting keeps graphics state set in one part from reaching the next.
TEST_P(SpliceTest, ContentsArrayPaintsStampsNestedAroundTheContent) {
  const SpliceCase& c = GetParam();
  auto doc = c.withContents ? LetterPage() : OnePage("/MediaBox [0 0 612 792]");
  TgtPDPage& page = *doc->GetPage(1);
  ContentsLabels contents(page);
  for (const TgtPDRenderMode mode : c.modes) contents.Draw(mode);
  EXPECT_EQ(contents.Labels(), c.expected);
}

// On a page without contents the enclosing pair is still written, so the list has an empty q Q
// where the content would be.
INSTANTIATE_TEST_SUITE_P(
    RenderModes, SpliceTest,
    ::testing::Values(
        SpliceCase{"Overlay", true, {kOver}, {"q", "C", "Q", "q", "D1", "Q"}},
        SpliceCase{"Underlay", true, {kUnder}, {"q", "D1", "Q", "q", "C", "Q"}},
        SpliceCase{"TwoOverlays",
                   true,
                   {kOver, kOver},
                   {"q", "q", "C", "Q", "q", "D1", "Q", "Q", "q", "D2", "Q"}},
        SpliceCase{"TwoUnderlays",
                   true,
                   {kUnder, kUnder},
                   {"q", "D2", "Q", "q", "q", "D1", "Q", "q", "C", "Q", "Q"}},
        SpliceCase{"UnderlayThenOverlay",
                   true,
                   {kUnder, kOver},
                   {"q", "q", "D1", "Q", "q", "C", "Q", "Q", "q", "D2", "Q"}},
        SpliceCase{"OverlayWithoutContents", false, {kOver}, {"q", "Q", "q", "D1", "Q"}},
        SpliceCase{"UnderlayWithoutContents", false, {kUnder}, {"q", "D1", "Q", "q", "Q"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageDrawingTest, SingleStreamBecomesANewIndirectArray) {
  auto doc = LetterPage();
  TgtPDPage& page = *doc->GetPage(1);
  page.SetRenderMode(kOver);
  // LookupRefObj returns the entry as it stands, without following the reference. LookUp would
  // give the array and hide whether it is an indirect object.
  const TgtPDBaseObject* entry = page.GetPageDict()->LookupRefObj("Contents");
  ASSERT_TRUE(entry && entry->IsIndirectRef());
  const TgtPDBaseObject* array = doc->GetBaseDoc()->GetObject(entry->ObjNumber());
  ASSERT_TRUE(array && array->IsArray());
  // The six are q, C, Q, q, the drawing stream and Q.
  EXPECT_EQ(page.GetContents()->GetStreamCount(), 6u);
}

TEST(PageDrawingTest, ArrayElementThatIsNoStreamStaysWithoutWrapper) {
  // Object 5 is the number 42, so the second element resolves but is no stream.
  auto doc = OnePage("/MediaBox [0 0 612 792] /Contents [4 0 R 5 0 R]", "42");
  TgtPDPage& page = *doc->GetPage(1);
  TgtPDContents* contents = page.GetContents();
  ASSERT_NE(contents, nullptr);
  // The element without a wrapper is counted too, which keeps stream indexes equal to array
  // indexes.
  EXPECT_EQ(contents->GetStreamCount(), 2u);
  EXPECT_NE(contents->GetStream(0), nullptr);
  EXPECT_EQ(contents->GetStream(1), nullptr);

  page.SetRenderMode(kOver);
  auto* array = page.GetPageDict()->LookUpAs<TgtPDArray>("Contents");
  ASSERT_EQ(array->GetLength(), 7u);  // q, C, 42, Q, q, D, Q
  // The number is neither dropped nor replaced: the q placed in front moves it from index 1 to 2.
  EXPECT_TRUE(array->Get(2)->IsInteger());
}

TEST(PageDrawingTest, DrawingStreamWithoutOperatorsHoldsALineBreak) {
  auto doc = LetterPage();
  TgtPDPage& page = *doc->GetPage(1);
  page.SetRenderMode(kOver);
  TgtPDContentStream* drawing = page.GetCurrentContentStream();
  EXPECT_EQ(drawing->GetData(), "\r\n");
  // Length already matches the two bytes of the line break, although nothing has been drawn or
  // saved.
  EXPECT_EQ(drawing->GetPDStream()->GetDict()->LookUpInteger("Length", -1), 2);

  page.SetPenWidth(2);
  EXPECT_EQ(drawing->GetData(), "2 w\r\n");  // the first operator replaces the line break
  // "2 w" and its line break make five bytes; Length follows the data at once and does not wait
  // for a save.
  EXPECT_EQ(drawing->GetPDStream()->GetDict()->LookUpInteger("Length", -1), 5);
}

// The operators of one drawing call on a fresh overlay stream of a Letter page.
struct OperatorCase {
  // The expected text includes every line break and trailing space, as it is compared byte for
  // byte.
  const char* name;
  std::function<void(TgtPDPage&)> draw;
  const char* expected;
};

class OperatorTest : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(OperatorTest, WritesExactly) {
  auto doc = LetterPage();
  TgtPDPage& page = *doc->GetPage(1);
  page.SetRenderMode(kOver);
  GetParam().draw(page);
  EXPECT_EQ(page.GetCurrentContentStream()->GetData(), GetParam().expected);
  // Length has to equal the bytes written; the fallback -1 makes a missing entry fail.
  EXPECT_EQ(page.GetCurrentContentStream()->GetPDStream()->GetDict()->LookUpInteger("Length", -1),
            static_cast<std::int64_t>(std::string(GetParam().expected).size()));
}

// Rectangle takes left, top, right and bottom. (10, 10, 110, 60) becomes the lower-left corner 10,
// 792 - 60 = 732 with a width of 100 and a height of 50. The points of a curve are turned over in
// the same way, so a y of 2 is written as 790.
INSTANTIATE_TEST_SUITE_P(
    Calls, OperatorTest,
    ::testing::Values(
        OperatorCase{"PenColorRed", [](TgtPDPage& p) { p.SetPenColor(255, 0, 0); },
                     "1.0000 0.0000 0.0000 RG\r\n"},
        OperatorCase{"BrushColorGrey", [](TgtPDPage& p) { p.SetBrushColor(128, 128, 128); },
                     "0.5020 0.5020 0.5020 rg\r\n"},
        OperatorCase{"PenWidths",
                     [](TgtPDPage& p) {
                       p.SetPenWidth(2);
                       p.SetPenWidth(0.5);
                       // A third has no finite decimal form and is cut to fifteen digits, while 2
                       // and 0.5 above are written without padding zeros.
                       p.SetPenWidth(1.0 / 3);
                     },
                     "2 w\r\n0.5 w\r\n0.333333333333333 w\r\n"},
        OperatorCase{"TextRenderMode", [](TgtPDPage& p) { p.SetTextRenderMode(2); }, "2 Tr\r\n"},
        OperatorCase{"Rectangle", [](TgtPDPage& p) { p.Rectangle(10, 10, 110, 60); },
                     "10 732 100 50 re\r\n"},
        OperatorCase{"Curve", [](TgtPDPage& p) { p.CurveTo(1, 2, 3, 4, 5.25, 6); },
                     "1 790 3 788 5.25 786 c\r\n"},
        OperatorCase{"NativePoints",
                     [](TgtPDPage& p) {
                       // With true as first argument the point is written as given, in the page's
                       // own coordinates: 739.5 stays 739.5 and is not subtracted from 792.
                       p.MoveTo(true, 7.5, 739.5);
                       p.LineTo(true, 593.25, 739.5);
                     },
                     "7.5 739.5 m\r\n593.25 739.5 l\r\n"},
        OperatorCase{"PaintingOperators",
                     [](TgtPDPage& p) {
                       p.ClosePath();
                       p.StrokePath();
                       p.CloseAndStrokePath();
                       p.FillPath();
                       p.FillAndStrokePath();
                       p.CloseFillAndStrokePath();
                       p.EndPath();
                       // Writes no operator itself; it makes the fill calls after it use the
                       // starred forms, so f, B and b become f*, B* and b*.
                       p.SetEvenOddFillMode(true);
                       p.FillPath();
                       p.FillAndStrokePath();
                       p.CloseFillAndStrokePath();
                     },
                     "h\r\nS\r\ns\r\nf\r\nB\r\nb\r\nn\r\nf*\r\nB*\r\nb*\r\n"},
        OperatorCase{"DashPatterns",
                     [](TgtPDPage& p) {
                       // These operators end in a space and not in a line break. This call writes
                       // the dash array, the join and the cap.
                       p.SetDashPattern(TgtPenStyle::psDashDot, TgtPenJoinStyle::pjsRound,
                                        TgtPenCapStyle::pcsSquare);
                       // psClear and pjsNone write nothing, so only the cap of this call, "0 J ",
                       // appears in the data.
                       p.SetDashPattern(TgtPenStyle::psClear, TgtPenJoinStyle::pjsNone,
                                        TgtPenCapStyle::pcsFlat);
                     },
                     "[8 4 2 4]0 d 1 j 2 J 0 J "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageDrawingTest, DrawLineWritesPenStateThenThePath) {
  auto doc = LetterPage();
  TgtPDPage& page = *doc->GetPage(1);
  page.SetRenderMode(kOver);
  // The lowest byte of the colour is red: 0x0000FF is written as 1 0 0.
  TgtPen pen{0x0000FF, 3, TgtPenStyle::psDash};
  page.DrawLine(&pen, {10, 10}, {20, 10}, 100, 100);
  // A pattern, because the number in the state's name is not fixed. regex_match has to cover the
  // whole data, so an extra operator or another order fails.
  EXPECT_TRUE(std::regex_match(page.GetCurrentContentStream()->GetData(),
                               std::regex("1\\.0000 0\\.0000 0\\.0000 RG\r\n3 w\r\n\\[16 8\\]0 d "
                                          "/PPGS\\d+ gs\r\n10 782 m\r\n20 782 l\r\nS\r\n")));
}

TEST(PageDrawingTest, OpacityReusesTheStreamsStateAndMakesOnePerStream) {
  auto doc = LetterPage();
  TgtPDPage& page = *doc->GetPage(1);
  page.SetRenderMode(kOver);
  page.SetOpacity(100, 100);
  // The same opacity again writes a second gs operator but names the same state.
  page.SetOpacity(100, 100);
  const std::string first = page.GetCurrentContentStream()->GetPrevGStateTag();
  std::smatch match;
  // Kept in a variable because the match results point into this string and are read after the
  // match.
  const std::string data = page.GetCurrentContentStream()->GetData();
  ASSERT_TRUE(std::regex_match(data, match, std::regex("/(PPGS\\d+) gs\r\n/(PPGS\\d+) gs\r\n")));
  EXPECT_EQ(match[1], first);
  EXPECT_EQ(match[2], first);

  // A new stream gets a state of its own.
  page.SetRenderMode(kOver);
  // The first percentage is for stroking and the second for filling: 60 ends up as CA 0.6, 30 as
  // ca 0.3.
  page.SetOpacity(60, 30);
  const std::string second = page.GetCurrentContentStream()->GetPrevGStateTag();
  EXPECT_NE(second, first);
  auto* states = page.GetResource()->GetSubDictionary(TgtPDResourceType::resExtGState);
  ASSERT_NE(states, nullptr);
  auto* state = As<TgtPDDictionary>(states->LookUp(second));
  ASSERT_NE(state, nullptr);
  // The state is an indirect object that the resources refer to by name.
  EXPECT_FALSE(state->IsDirect());
  EXPECT_EQ(state->LookUpName("Type"), "ExtGState");
  EXPECT_DOUBLE_EQ(state->LookUpAs<TgtPDReal>("ca")->GetValue(), 0.3);
  EXPECT_DOUBLE_EQ(state->LookUpAs<TgtPDReal>("CA")->GetValue(), 0.6);

  // A state with other alphas on the same stream is a new one.
  page.SetOpacity(100, 100);
  EXPECT_NE(page.GetCurrentContentStream()->GetPrevGStateTag(), second);
}

// Neither the page nor its parent has resources, so the dictionary has to be made before the state
// can be entered in it.
TEST(PageDrawingTest, PageWithoutResourcesGetsADictionaryForTheState) {
  auto doc = OnePage("/MediaBox [0 0 612 792]");
  TgtPDPage& page = *doc->GetPage(1);
  page.SetRenderMode(kOver);
  page.SetOpacity(50, 50);
  ASSERT_NE(page.GetResource(), nullptr);
  EXPECT_NE(page.GetResource()->GetSubDictionary(TgtPDResourceType::resExtGState), nullptr);
}

// A numpunct that would write decimal commas into anything formatted
// through the C++ locale.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(PageDrawingTest, NumbersKeepTheirPointWhateverTheLocale) {
  // The locale takes over the facet made with new and deletes it, so nothing here frees it. It is
  // set before the document exists because a C++ stream picks up the global locale when it is
  // constructed.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  auto doc = LetterPage();
  TgtPDPage& page = *doc->GetPage(1);
  page.SetRenderMode(kOver);
  page.SetPenColor(128, 0, 255);
  page.SetPenWidth(0.25);
  page.MoveTo(7.5, 52.5);
  // Put back before the check, so that a failing comparison cannot leave decimal commas behind for
  // later tests in the same process.
  std::locale::global(previous);
  EXPECT_EQ(page.GetCurrentContentStream()->GetData(),
            "0.5020 0.0000 1.0000 RG\r\n0.25 w\r\n7.5 739.5 m\r\n");
}

// The component divided by 255, with four decimals: 128 / 255 = 0.50196 is written as 0.5020, and
// 1 / 255 as 0.0039.
TEST(PageDrawingTest, ColourComponents) {
  EXPECT_EQ(ColorToPDFColor(0), "0.0000");
  EXPECT_EQ(ColorToPDFColor(255), "1.0000");
  EXPECT_EQ(ColorToPDFColor(128), "0.5020");
  EXPECT_EQ(ColorToPDFColor(1), "0.0039");
}

// Where MoveTo(10, 20) lands: 10 points from the left and 20 from the top
// of the page as displayed, on a crop box [50 100 650 900] inside a larger
// media box, for each rotation.
struct TurnCase {
  int rotate;
  const char* moveTo;
  const char* rectangle;  // Rectangle(10, 20, 110, 70)
};

class TurnedPageTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedPageTest, PointsLandFromTheDisplayedTopLeftCorner) {
  const TurnCase& c = GetParam();
  // The crop box is smaller than the media box and starts away from the origin, so measuring from
  // the wrong box shows: from the media box, the unturned point would be 10 980 and not 60 880.
  auto doc = OnePage("/MediaBox [0 0 700 1000] /CropBox [50 100 650 900] /Rotate " +
                     std::to_string(c.rotate) + " /Contents 4 0 R");
  TgtPDPage& page = *doc->GetPage(1);
  page.SetRenderMode(kOver);
  page.MoveTo(10, 20);
  page.Rectangle(10, 20, 110, 70);
  EXPECT_EQ(page.GetCurrentContentStream()->GetData(),
            std::string(c.moveTo) + " m\r\n" + c.rectangle + " re\r\n");
}

// At 90 a point becomes 50 + y, 100 + x, so (10, 20) lands on 70 110. The rectangle starts at its
// displayed lower-left corner (10, 70), which is 120 110, and runs to (110, 20), which is 70 210;
// hence the width of -50 and height of 100. At 180 it is 650 - x, 100 + y, and at 270 it is 650 -
// y, 900 - x. -90 has to match 270, and 450 has to match 90.
INSTANTIATE_TEST_SUITE_P(Rotations, TurnedPageTest,
                         ::testing::Values(
                             // Unturned: x + 50, 900 - y.
                             TurnCase{0, "60 880", "60 830 100 50"},
                             // A quarter turn: the displayed top-left corner is the box's
                             // lower-left one, displayed right is up, displayed down is right.
                             TurnCase{90, "70 110", "120 110 -50 100"},
                             TurnCase{180, "640 120", "640 170 -100 -50"},
                             TurnCase{270, "630 890", "580 890 50 -100"},
                             TurnCase{-90, "630 890", "580 890 50 -100"},
                             TurnCase{450, "70 110", "120 110 -50 100"}),
                         [](const auto& info) {
                           // A test name may not contain a minus sign, so it is spelled out; this
                           // also keeps -90 apart from 90.
                           return "Rotate" + std::string(info.param.rotate < 0 ? "Minus" : "") +
                                  std::to_string(std::abs(info.param.rotate));
                         });

}  // namespace
}  // namespace rotulix::pdf
