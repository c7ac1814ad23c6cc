// Reading the page tree into the flat page list, and writing it back flat.
#include <climits>

#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDWarning.h"
#include "pdf/page/PDCatalog.h"
#include "pdf/page/PDPageTree.h"
#include "tests/pdf/page/PageTreeFixtures.h"

namespace rotulix::pdf::pagetest {
namespace {

struct ShapeCase {
  // Becomes the suffix of the test name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* shape;
  std::vector<int> order;  // labels in page-number order
};

class TreeShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TreeShapeTest, ReadsPagesDepthFirstAndWritesThemBackFlat) {
  const ShapeCase& c = GetParam();
  auto doc = LoadBytes(TreePdf(c.shape).Build());
  const int n = static_cast<int>(c.order.size());
  // Stops the test on a wrong count, because the loop below dereferences GetPage for each number
  // up to n.
  ASSERT_EQ(doc->GetPageCount(), n);
  EXPECT_EQ(Labels(*doc, n), c.order);
  // Number to page and page back to number must agree over the whole list.
  for (int number = 1; number <= n; ++number) EXPECT_EQ(doc->GetPage(number)->GetPageNum(), number);

  // The page requests above have already read the tree, which is what makes this save write it
  // flat; UntouchedTreeIsWrittenAsRead covers a save without them.
  const WrittenFile file = Inspect(Save(*doc, "flat"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, c.order);
  ExpectFlatTree(file, c.order.size());
}

// DeepFirstLeaf reaches its first page only through three nested nodes. EmptyNodeSkipped has nodes
// that hold no page and must not take up a page number or stay in the written Kids. In
// LabelsNotInObjectOrder the labels fall while the object numbers rise, so the order has to come
// from Kids and not from sorting by label.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TreeShapeTest,
    ::testing::Values(ShapeCase{"Flat", "[1 2 3 4]", {1, 2, 3, 4}},
                      ShapeCase{"ThreeLevels", "[1 [2 [3 4] 5] [6] 7]", {1, 2, 3, 4, 5, 6, 7}},
                      ShapeCase{"DeepFirstLeaf", "[[[[1 2]]] 3 [[4]]]", {1, 2, 3, 4}},
                      ShapeCase{"EmptyNodeSkipped", "[1 [] 2 [[]] 3]", {1, 2, 3}},
                      ShapeCase{"LabelsNotInObjectOrder", "[[9 8] 7 [6 [5]]]", {9, 8, 7, 6, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageTreeRead, ACountLargerThanTheTreeIsNotTrustedAndIsCorrectedOnSave) {
  auto doc = LoadBytes(TreePdf("[1 2 3 4 5 6 7 8 9 10]", 12).Build());
  EXPECT_EQ(doc->GetPageCount(), 10);
  EXPECT_EQ(doc->GetPage(11), nullptr);
  EXPECT_EQ(doc->GetPage(12), nullptr);
  // The whole list is compared, so the mismatch must be reported once and nothing else with it.
  // Object 3 is the root, by the numbering of TreePdf.
  EXPECT_EQ(
      doc->GetCatalog()->GetPageTree()->GetMendings(),
      (std::vector<std::string>{"page tree: /Count of object 3 is 12 but it holds 10 pages"}));
  EXPECT_EQ(doc->GetPage(10)->GetPageDict()->LookUpInteger("TestLabel", 0), 10);

  const WrittenFile file = Inspect(Save(*doc, "count"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  // Checks that the written Count is 10, the number of pages found, in place of the 12 that was
  // read.
  ExpectFlatTree(file, 10);
  EXPECT_EQ(file.textLabels, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(PageTreeRead, OutOfRangeNumbersGiveNoPage) {
  auto doc = LoadBytes(TreePdf("[1 2 3]").Build());
  // Covers both sides of the valid range 1 to 3. The two extremes catch index arithmetic that
  // overflows, as a plain index - 1 would for INT_MIN.
  for (int index : {-1, 0, 4, 5, INT_MIN, INT_MAX}) {
    EXPECT_EQ(doc->GetPage(index), nullptr) << index;
    EXPECT_EQ(doc->GetPageBaseObject(index), nullptr) << index;
  }
  EXPECT_NE(doc->GetPage(3), nullptr);
  EXPECT_EQ(doc->GetPageBaseObject(3), doc->GetPage(3)->GetPageDict());
}

// A hand-made tree: root 3 with the given kids; pages are objects 10 + k
// with label k and text "Pk".
std::string HandTree(const std::string& rootKids, int rootCount,
                     const std::vector<std::pair<int, std::string>>& extraObjects,
                     std::initializer_list<int> pageLabels) {
  // rootKids and rootCount go into the file as given, so a case can make them wrong on purpose.
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 3 0 R >>");
  pdf.Add(2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Add(3, "<< /Type /Pages /Kids " + rootKids + " /Count " + std::to_string(rootCount) +
                 " /MediaBox [0 0 300 300] /Resources << /Font << /F1 2 0 R >> >> >>");
  // Each of these pages names root 3 as its "Parent", even when a case lists it under another
  // node. Label 2 gives page object 12 and content stream 52.
  for (int label : pageLabels) {
    pdf.Add(10 + label, "<< /Type /Page /Parent 3 0 R /TestLabel " + std::to_string(label) +
                            " /Contents " + std::to_string(50 + label) + " 0 R >>");
    pdf.AddStream(50 + label, "", "BT /F1 24 Tf 72 200 Td (P" + std::to_string(label) + ") Tj ET");
  }
  // Objects added here need numbers that pageLabels doesn't already use. A page written by hand
  // with label 2 brings its own stream 52, and 2 is then left out of pageLabels.
  for (const auto& [number, body] : extraObjects) pdf.Add(number, body);
  return pdf.Build();
}

struct MalformedCase {
  const char* name;
  std::string bytes;
  std::vector<int> order;  // pages the tree yields
};

class MalformedTreeTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTreeTest, ReadsWhatItCanAndWritesAValidFile) {
  const MalformedCase& c = GetParam();
  auto doc = LoadBytes(c.bytes);
  TgtPDPageTree* tree = doc->GetCatalog()->GetPageTree();
  // Asks the tree itself for the length of its list, and stops here if it is wrong, as the later
  // checks build on it.
  ASSERT_EQ(tree->GetPageListCount(), static_cast<int>(c.order.size()));
  EXPECT_EQ(Labels(*doc, static_cast<int>(c.order.size())), c.order);

  const WrittenFile file = Inspect(Save(*doc, "malformed"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, c.order);
  ExpectFlatTree(file, c.order.size());
}

// A page listed twice counts as two pages, but a node met again on its own path adds nothing: in
// NodesFormACycle nodes 4 and 5 point at each other and page 12 still appears once. Object 99
// doesn't exist and is skipped like the number, the string and the null. The flat-tree check
// requires /Type /Page and a reference for each kid, so saving must add the missing type and turn
// inline pages into indirect objects. The stream length of 34 is 33 characters of operators plus
// the newline.
INSTANTIATE_TEST_SUITE_P(
    Trees, MalformedTreeTest,
    ::testing::Values(
        MalformedCase{
            "KidListedTwiceIsACopy", HandTree("[11 0 R 11 0 R 12 0 R]", 3, {}, {1, 2}), {1, 1, 2}},
        MalformedCase{
            "KidsPointBackAtRoot", HandTree("[11 0 R 3 0 R 12 0 R]", 2, {}, {1, 2}), {1, 2}},
        MalformedCase{
            "NodesFormACycle",
            HandTree("[11 0 R 4 0 R 13 0 R]", 3,
                     {{4, "<< /Type /Pages /Parent 3 0 R /Kids [12 0 R 5 0 R] /Count 1 >>"},
                      {5, "<< /Type /Pages /Parent 4 0 R /Kids [4 0 R 5 0 R] /Count 0 >>"}},
                     {1, 2, 3}),
            {1, 2, 3}},
        MalformedCase{"KidsNotAnArrayIsAnEmptyNode",
                      HandTree("[11 0 R 4 0 R 12 0 R]", 2,
                               {{4, "<< /Type /Pages /Parent 3 0 R /Kids 7 /Count 0 >>"}}, {1, 2}),
                      {1, 2}},
        MalformedCase{"KidsThatAreNotDictionariesSkipped",
                      HandTree("[11 0 R 42 (text) 99 0 R null 12 0 R]", 2, {}, {1, 2}),
                      {1, 2}},
        MalformedCase{
            "PageWithoutTypeIsAPage",
            HandTree("[11 0 R 4 0 R]", 2,
                     {{4, "<< /Parent 3 0 R /TestLabel 2 /Contents 52 0 R >>"},
                      {52,
                       "<< /Length 34 >>\nstream\nBT /F1 24 Tf 72 200 Td (P2) Tj ET\nendstream"}},
                     {1}),
            {1, 2}},
        MalformedCase{
            "InlinePageAndInlineNode",
            HandTree(
                "[11 0 R << /Type /Page /TestLabel 2 /Contents 52 0 R >> "
                "<< /Type /Pages /Kids [13 0 R << /Type /Page /TestLabel 4 "
                "/Contents 54 0 R >>] /Count 2 >>]",
                4,
                {{52, "<< /Length 34 >>\nstream\nBT /F1 24 Tf 72 200 Td (P2) Tj ET\nendstream"},
                 {54, "<< /Length 34 >>\nstream\nBT /F1 24 Tf 72 200 Td (P4) Tj ET\nendstream"}},
                {1, 3}),
            {1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// A chain of "Pages" nodes, each an indirect object holding the next, with
// one page at the top and one at the bottom.
std::string Chain(int depth) {
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 3 0 R >>");
  pdf.Add(2, "<< /Type /Page /TestLabel 1 /MediaBox [0 0 100 100] >>");
  // Nodes take the numbers from 3 up and the bottom page the one after them. Depth 3 gives nodes
  // 3, 4 and 5 and page 6, with object 2 as the top page.
  const int first = 3, bottomPage = 3 + depth;
  for (int i = 0; i < depth; ++i) {
    const int node = first + i;
    const std::string next = i + 1 < depth ? std::to_string(node + 1) : std::to_string(bottomPage);
    // Only the root lists the top page as well, hence its Count of 2 where the other nodes have 1.
    // The top page stays reachable even when the chain is cut lower down.
    const std::string kids = i == 0 ? "[2 0 R " + next + " 0 R]" : "[" + next + " 0 R]";
    pdf.Add(node, "<< /Type /Pages /Kids " + kids + " /Count " + (i == 0 ? "2" : "1") + " >>");
  }
  pdf.Add(bottomPage, "<< /Type /Page /TestLabel 2 /MediaBox [0 0 100 100] >>");
  return pdf.Build();
}

// Trees as deep as other readers open (qpdf, MuPDF, poppler, pdf.js and
// PDFium read 1,000 levels and more) are read whole; past the limit the
// deeper nodes are left out, with a warning, never a crash.
TEST(PageTreeRead, DeepTreesAreReadUpToTheDepthLimitWithoutCrashing) {
  struct Case {
    int depth;
    std::vector<int> order;
  };
  // Taken from the class so the two boundary cases follow the constant if it changes. The limit
  // counts nodes including the root: a page below exactly limit nodes is read, and with one node
  // more only the top page remains.
  const int limit = TgtPDPageTree::kMaxTreeDepth;
  for (const Case& c :
       {Case{50, {1, 2}}, Case{300, {1, 2}}, Case{1000, {1, 2}}, Case{limit, {1, 2}},
        Case{limit + 1, {1}}}) {
    SCOPED_TRACE(c.depth);
    auto doc = LoadBytes(Chain(c.depth));
    TgtPDPageTree* tree = doc->GetCatalog()->GetPageTree();
    ASSERT_EQ(tree->GetPageListCount(), static_cast<int>(c.order.size()));
    EXPECT_EQ(Labels(*doc, static_cast<int>(c.order.size())), c.order);
  }
}

// A catalog whose /Pages is the page itself is read, as pdf.js, poppler
// and PDFium read it, as a document of that one page, and said.
TEST(PageTreeRead, PagesThatIsAPageIsATreeOfThatPage) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Page /TestLabel 1 /MediaBox [0 0 100 100] >>");
  auto doc = LoadBytes(pdf.Build());
  // This request also makes the document read its tree, so it has to come before the search
  // through the warnings.
  ASSERT_EQ(doc->GetPageCount(), 1);
  EXPECT_EQ(Labels(*doc, 1), (std::vector<int>{1}));
  bool said = false;
  for (const TgtPDWarning& warning : doc->GetBaseDoc()->GetWarnings().Items()) {
    // Looks for one warning of this kind that names object 2, the page; other warnings in the list
    // don't matter.
    said = said || (warning.kind == TgtPDWarning::Kind::kPageTreeMended && warning.objNumber == 2);
  }
  EXPECT_TRUE(said);
}

TEST(PageTreeRead, PageByReferenceMatchesObjectNumberOnly) {
  auto doc = LoadBytes(TreePdf("[1 [2 3]]").Build());
  TgtPDPage* second = doc->GetPage(2);
  // Taken from the dictionary so the test doesn't depend on how TreePdf numbers its objects.
  const std::uint32_t number = second->GetPageDict()->ObjNumber();
  EXPECT_EQ(doc->GetPageByIndRef(TgtPDIndirectRef(number, 0)), second);
  // Generation 7 differs from the one used above and still finds the page, because the lookup
  // ignores the generation.
  EXPECT_EQ(doc->GetPageByIndRef(TgtPDIndirectRef(number, 7)), second);
  EXPECT_EQ(doc->GetPageByIndRef(TgtPDIndirectRef(1, 0)), nullptr);  // the catalog
  // No object has this number. Like the catalog, which exists but isn't a page, it must give null.
  EXPECT_EQ(doc->GetPageByIndRef(TgtPDIndirectRef(999, 0)), nullptr);
}

TEST(PageTreeRead, UntouchedTreeIsWrittenAsRead) {
  // Without a page request the tree is never read, and Update leaves it.
  auto doc = LoadBytes(TreePdf("[1 [2 3]]").Build());
  const WrittenFile file = Inspect(Save(*doc, "untouched"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  // Two kids are page 1 and the inner node; a flattened root would list three pages.
  // ExpectFlatTree would fail on this file, so it isn't used here.
  EXPECT_EQ(file.RootPages().at("/Kids").size(), 2u);
  EXPECT_EQ(file.textLabels, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace rotulix::pdf::pagetest
