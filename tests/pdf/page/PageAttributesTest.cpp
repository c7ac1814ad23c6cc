// Inherited page attributes (boxes, rotation, resources), the page's own box
// and rotation setters, and that what a page inherited survives the
// flattening of the tree on save.
#include <array>
#include <regex>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDReal.h"
#include "pdf/page/PDCatalog.h"
#include "pdf/page/PDInheritedProperty.h"
#include "pdf/page/PDPageTree.h"
#include "pdf/page/PDResource.h"
#include "tests/pdf/page/PageTreeFixtures.h"

namespace rotulix::pdf::pagetest {
namespace {

using Box = std::array<double, 4>;  // in array order

// Top is the second number of the array and Bottom the fourth, so [0 0 200 300] has Top 0 and
// Bottom 300. Swapping the two here would make every box comparison below fail.
Box BoxOf(const TgtPDRect& rect) { return {rect.Left(), rect.Top(), rect.Right(), rect.Bottom()}; }

// Size and rotation of every page as pdfinfo reports them.
struct PageGeometry {
  // In points, already reduced to the crop box where a page has one, because that is the size
  // pdfinfo prints.
  double width, height;
  int rotation;
  bool operator==(const PageGeometry&) const = default;
};

// Covers the first 100 pages at most. Error output is dropped, so when pdfinfo cannot read the
// file the result is simply empty and the comparison with the expected pages fails.
std::vector<PageGeometry> Geometry(const fs::path& path) {
  const auto info = RunCommand("pdfinfo -f 1 -l 100 " + ShellQuote(path.string()) + " 2>/dev/null");
  std::vector<PageGeometry> pages;
  // Given a page range, pdfinfo puts the page number into each line, as in "Page    1 size: 595 x
  // 842 pts". The search ignores whatever follows, such as a paper name.
  const std::regex size(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
  const std::regex rot(R"(Page\s+\d+ rot:\s+(-?\d+))");
  std::istringstream lines(info.output);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, m, size)) {
      // A size line opens the record of a page; the rotation stays 0 until its own line is read.
      pages.push_back({std::stod(m[1]), std::stod(m[2]), 0});
    } else if (std::regex_search(line, m, rot) && !pages.empty()) {
      // The rotation carries no page number into the result: it goes to the page opened last,
      // which relies on pdfinfo printing the size of a page before its rotation.
      pages.back().rotation = std::stoi(m[1]);
    }
  }
  return pages;
}

// In a shape, brackets make a node, a number makes a page with that label, and braces hold extra
// entries for the node or page they belong to. The page field counts from 1, and cropInherited is
// compared only when a crop box is expected.
struct AttributeCase {
  const char* name;
  const char* shape;
  int page;
  Box mediaBox;
  bool mediaInherited;
  std::optional<Box> cropBox;  // none: the page has no crop box at all
  bool cropInherited;
  int rotate;
};

class InheritedAttributeTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(InheritedAttributeTest, ResolvesFromNearestHolder) {
  const AttributeCase& c = GetParam();
  auto doc = LoadBytes(TreePdf(c.shape).Build());
  TgtPDPage* page = doc->GetPage(c.page);
  ASSERT_NE(page, nullptr);
  const TgtPDRect* media = page->GetMediaBox();
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(BoxOf(*media), c.mediaBox);
  EXPECT_EQ(page->IsInheritedMediaBox(), c.mediaInherited);
  const TgtPDRect* crop = page->GetCropBox();
  // Fails both when an expected crop box is missing and when an unexpected one turns up. After it,
  // a non-null crop also means that the optional holds a value.
  ASSERT_EQ(crop != nullptr, c.cropBox.has_value());
  if (crop) {
    EXPECT_EQ(BoxOf(*crop), *c.cropBox);
    EXPECT_EQ(page->IsInheritedCropBox(), c.cropInherited);
  }
  // GetRotate hands back the stored number without reducing it: the last case expects 450, not 90.
  // Only SetRotate takes the remainder.
  EXPECT_EQ(page->GetRotate(), c.rotate);
}

// The root of every TreePdf has /MediaBox [0 0 400 400] unless its own entries say otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, InheritedAttributeTest,
    ::testing::Values(
        AttributeCase{"ParentBoxBeatsGrandparent",
                      "[{/MediaBox [0 0 100 100]} [{/MediaBox [0 0 200 300]} 1] 2]", 1,
                      {0, 0, 200, 300}, true, std::nullopt, false, 0},
        AttributeCase{"GrandparentBoxWhenParentHasNone",
                      "[{/MediaBox [0 0 100 100]} [[1]] 2]", 1, {0, 0, 100, 100}, true,
                      std::nullopt, false, 0},
        AttributeCase{"OwnBoxBeatsInherited", "[[{/MediaBox [0 0 200 300]} 1{/MediaBox [5 6 7 8]}]]",
                      1, {5, 6, 7, 8}, false, std::nullopt, false, 0},
        AttributeCase{"CropBoxInheritedSeparately",
                      "[[{/CropBox [10 10 90 90]} 1{/MediaBox [0 0 50 60]}]]", 1, {0, 0, 50, 60},
                      false, Box{10, 10, 90, 90}, true, 0},
        AttributeCase{"OwnCropBox", "[1{/CropBox [1 2 3 4]}]", 1, {0, 0, 400, 400}, true,
                      Box{1, 2, 3, 4}, false, 0},
        AttributeCase{"RotateFromNode", "[[{/Rotate 90} 1 2]]", 2, {0, 0, 400, 400}, true,
                      std::nullopt, false, 90},
        AttributeCase{"OwnRotateBeatsNode", "[{/Rotate 90} 1{/Rotate 180}]", 1, {0, 0, 400, 400},
                      true, std::nullopt, false, 180},
        AttributeCase{"RotateOnlyBelowOtherBranch", "[[{/Rotate 270} 1] 2]", 2, {0, 0, 400, 400},
                      true, std::nullopt, false, 0},
        AttributeCase{"OwnRotateNotIntegerReadsZero", "[{/Rotate 90} 1{/Rotate /Ninety}]", 1,
                      {0, 0, 400, 400}, true, std::nullopt, false, 0},
        AttributeCase{"NodeRotateNotIntegerCountsAsAbsent", "[{/Rotate 90} [{/Rotate 1.5} 1]]", 1,
                      {0, 0, 400, 400}, true, std::nullopt, false, 90},
        AttributeCase{"RotateKeptAsStored", "[1{/Rotate -90} 2{/Rotate 450}]", 2,
                      {0, 0, 400, 400}, true, std::nullopt, false, 450}),
    [](const auto& info) { return std::string(info.param.name); });

// An own entry of the wrong type is an error and does not fall back to the box of the root. Each
// page spoils one attribute only, which shows that the other one still resolves.
TEST(PageAttributes, OwnBoxThatIsNotAnArrayIsABadPage) {
  auto doc = LoadBytes(TreePdf("[1{/MediaBox 5} 2{/CropBox (x)} 3{/MediaBox 999 0 R}]").Build());
  EXPECT_THROW(doc->GetPage(1)->GetMediaBox(), ExBadPage);
  // The unusable media box of page 1 does not reach the crop box, which is absent and reads as
  // null.
  EXPECT_EQ(doc->GetPage(1)->GetCropBox(), nullptr);
  EXPECT_THROW(doc->GetPage(2)->GetCropBox(), ExBadPage);
  EXPECT_NE(doc->GetPage(2)->GetMediaBox(), nullptr);
  // A reference to a missing object is no entry at all: the page inherits.
  EXPECT_TRUE(doc->GetPage(3)->GetMediaBox() && doc->GetPage(3)->IsInheritedMediaBox());
}

// Page 1 takes its resources from the root, pages 2 and 3 from their common node, and page 4 has
// its own.
TEST(PageAttributes, InheritedResourcesAreSharedAndOwnedByTheirHolder) {
  auto doc = LoadBytes(
      TreePdf("[1 [{/Resources << /Font << /F1 2 0 R /F2 2 0 R >> >>} 2 3] "
              "4{/Resources << /Font << /F1 2 0 R >> >>}]")
          .Build());
  TgtPDResource* root = doc->GetPage(1)->GetResource();
  TgtPDResource* node = doc->GetPage(2)->GetResource();
  TgtPDResource* own = doc->GetPage(4)->GetResource();
  ASSERT_TRUE(root && node && own);
  // Pointer equality: both pages get the very same wrapper, not two wrappers around one
  // dictionary.
  EXPECT_EQ(doc->GetPage(3)->GetResource(), node);
  EXPECT_NE(node, root);
  EXPECT_NE(own, root);
  // The wrapper refers to the dictionary in the tree itself, so a change made through it changes
  // the resources of every page that inherits them.
  EXPECT_EQ(root->GetResourceDict(), doc->GetCatalog()->GetPageTree()->GetRootDict()->LookUp("Resources"));
  EXPECT_EQ(own->GetResourceDict(), doc->GetPage(4)->GetPageDict()->LookUp("Resources"));
  // The dictionary of page 4 has no /F2, so finding it here shows that page 2 got the one of its
  // node.
  EXPECT_NE(node->GetResourceDict()->LookUpAs<TgtPDDictionary>("Font")->LookUp("F2"), nullptr);
  // The node that holds the dictionary made the wrapper.
  EXPECT_EQ(doc->GetPage(2)->GetInheritedProp()->GetParentNode()->GetResource(), node);
}

// Unlike a box of the wrong type, resources that are no dictionary give null and no exception.
TEST(PageAttributes, PageWithoutAnyResourcesHasNone) {
  auto doc = LoadBytes(TreePdf("[{/Resources 7} 1]").Build());
  EXPECT_EQ(doc->GetPage(1)->GetResource(), nullptr);
}

TEST(PageAttributes, SetMediaBoxAddsOwnRealBoxOverInheritedOne) {
  auto doc = LoadBytes(TreePdf("[1 2{/MediaBox [0 0 10 20]}]").Build());
  TgtPDPage* inherited = doc->GetPage(1);
  // Reads the inherited box before setting a new one, so an old answer kept by the page would show
  // up in the checks that follow.
  ASSERT_TRUE(inherited->GetMediaBox() && inherited->IsInheritedMediaBox());
  // The arguments run in the reverse of the array order: 842, 595, 0, 0 becomes [0 0 595 842].
  inherited->SetMediaBox(/*bottom*/ 842, /*right*/ 595, /*top*/ 0, /*left*/ 0);
  EXPECT_FALSE(inherited->IsInheritedMediaBox());
  EXPECT_EQ(BoxOf(*inherited->GetMediaBox()), (Box{0, 0, 595, 842}));
  auto* array = inherited->GetPageDict()->LookUpAs<TgtPDArray>("MediaBox");
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->GetLength(), 4u);
  // The numbers are whole, yet a newly made box stores them as reals; only an existing integer box
  // keeps its integers, as page 2 shows.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(array->Get(i)->IsReal()) << i;

  // An own integer box is rewritten in place, rounded to integers.
  TgtPDPage* own = doc->GetPage(2);
  // 300.4 is rounded to 300 and 200.6 to 201, which gives [0 0 201 300].
  own->SetMediaBox(300.4, 200.6, 0, 0);
  auto* ownArray = own->GetPageDict()->LookUpAs<TgtPDArray>("MediaBox");
  EXPECT_TRUE(ownArray->Get(2)->IsInteger());
  // Builds a rectangle from the array instead of asking the page, so the check covers the entry
  // that gets saved.
  EXPECT_EQ(BoxOf(TgtPDRect(ownArray)), (Box{0, 0, 201, 300}));

  const fs::path saved = Save(*doc, "boxes");
  EXPECT_EQ(Geometry(saved), (std::vector<PageGeometry>{{595, 842, 0}, {201, 300, 0}}));
}

// The remainder is that of C++, which takes the sign of the dividend: 450 % 360 is 90, -450 % 360
// is -90, and 720 leaves 0.
TEST(PageAttributes, SetRotateStoresRemainderKeepingSign) {
  const std::pair<int, int> cases[] = {{90, 90}, {450, 90}, {-90, -90}, {720, 0}, {-450, -90}};
  for (const auto& [value, stored] : cases) {
    // A new document for each value, so that every call meets an inherited 180 on page 1 and an
    // own 270 on page 2, not the result of the call before.
    auto doc = LoadBytes(TreePdf("[{/Rotate 180} 1 2{/Rotate 270}]").Build());
    for (int number : {1, 2}) {
      TgtPDPage* page = doc->GetPage(number);
      page->SetRotate(value);
      EXPECT_EQ(page->GetRotate(), stored) << value << " on page " << number;
      // The fallback -1 is none of the stored values, so a missing entry fails. This matters for
      // 720: the 0 has to be written, or page 1 would go back to inheriting 180.
      EXPECT_EQ(page->GetPageDict()->LookUpInteger("Rotate", -1), stored);
    }
  }
}

// Flattening drops the intermediate nodes; what pages inherited from them
// must be in the written file all the same, and what they inherit from the
// root stays with the root.
TEST(PageAttributes, InheritedAttributesSurviveFlattening) {
  // The root has no fonts; every page finds /F1 on its own or on a node.
  const char* shape =
      "[{/Rotate 90 /Resources << >>} 1{/Resources << /Font << /F1 2 0 R >> >>} "
      "[{/MediaBox [0 0 200 300] /Rotate 180 /Resources << /Font << /F1 2 0 R >> >>} 2 "
      "[{/MediaBox [0 0 250 350] /Rotate 0} 3] 4{/Rotate 270}] "
      "[{/Resources << >>} [{/Resources << /Font << /F1 2 0 R >> >> /CropBox [0 0 100 120]} 5]] "
      "6{/Resources << /Font << /F1 2 0 R >> >>}]";
  // Page 3 has a 0 on its node that must win over the 180 above it, page 4 combines an own
  // rotation with the box of its node, and page 5 takes its crop box from one node and its
  // rotation from the root.
  auto doc = LoadBytes(TreePdf(shape).Build());
  ASSERT_EQ(doc->GetPageCount(), 6);
  // Before the save, through the inherited chain.
  const std::vector<PageGeometry> expected = {{400, 400, 90},  {200, 300, 180}, {250, 350, 0},
                                              {200, 300, 270}, {100, 120, 90},  {400, 400, 90}};
  for (int n = 1; n <= 6; ++n) {
    TgtPDPage* page = doc->GetPage(n);
    // Prefers the crop box, as pdfinfo does, so that one list of expected sizes serves both before
    // and after the save. Page 5 therefore counts as 100 x 120, although its media box is 400 x
    // 400.
    const TgtPDRect* box = page->GetCropBox() ? page->GetCropBox() : page->GetMediaBox();
    EXPECT_EQ((PageGeometry{box->Width(), box->Height(), page->GetRotate()}), expected[n - 1]) << n;
  }

  const fs::path saved = Save(*doc, "flattened");
  const WrittenFile file = Inspect(saved);
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  ExpectFlatTree(file, 6);
  // The 0 of page 3 is the delicate one. Were it left out as a default value, the page would
  // inherit 90 from the root once its node is gone.
  EXPECT_EQ(Geometry(saved), expected);
  // Pages 2 to 5 found their font only on intermediate nodes.
  EXPECT_EQ(file.textLabels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // What comes from the root is not copied into the pages.
  const auto& first = file.Object(file.RootPages().at("/Kids").at(0).get<std::string>());
  // Page 1 still shows as 400 x 400 turned by 90, so both values must be reaching it from the
  // root.
  EXPECT_FALSE(first.contains("/Rotate"));
  EXPECT_FALSE(first.contains("/MediaBox"));
}

}  // namespace
}  // namespace rotulix::pdf::pagetest
