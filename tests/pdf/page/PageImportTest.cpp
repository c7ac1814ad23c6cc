// Pages copied from another document: InsertPages, AppendPages,
// ReplacePages, and what a copied page carries with it. Checked in the
// object model and in the written file (qpdf, pdftotext, pdfinfo).
#include <fstream>
#include <ostream>
#include <regex>
#include <set>
#include <stdexcept>
#include <unordered_set>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/filters/FlateEncode.h"
#include "pdf/page/PDCatalog.h"
#include "pdf/page/PDPageTree.h"
#include "tests/pdf/page/PageTreeFixtures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf::pagetest {
namespace {

// For chains of lookups: a missing link fails the test (as an exception)
// instead of crashing the whole run.
template <class T>
T& Need(T* object, const char* what) {
  // The failure has to be an exception because googletest's ASSERT macros expand to a bare return
  // and need a void function, while this one must hand back a reference. That reference is only as
  // long-lived as the object behind the pointer.
  if (!object) throw std::runtime_error(std::string("missing: ") + what);
  return *object;
}

// The copies keep the source's labels; 0 marks a page without one.
void ExpectWrittenOrder(TgtPDDocument& doc, const std::vector<int>& order, const std::string& tag) {
  const fs::path path = Save(doc, tag);
  const WrittenFile file = Inspect(path);
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  // The labels from the file follow the text that each page draws, such as P77 for 77, so this
  // compares the order seen by a reader of the saved file and not just the order held in memory.
  EXPECT_EQ(file.textLabels, order);
  ExpectFlatTree(file, order.size());
}

// pdfinfo's view of one page: "W x H" and the rotation.
struct PageInfo {
  // The size stays empty and the rotation stays -1 when pdfinfo prints no matching line. A
  // rotation that could not be read therefore cannot pass for the 0 that several checks expect.
  std::string size;
  int rotation = -1;
};

PageInfo InfoOf(const fs::path& path, int page) {
  // Giving the same number as first and last page limits pdfinfo to that one page. Its error
  // output is dropped, so a failed run shows up as the default values of PageInfo in the caller's
  // comparison.
  const auto result =
      RunCommand("pdfinfo -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                 ShellQuote(path.string()) + " 2>/dev/null");
  PageInfo info;
  std::smatch match;
  // The " x " and " pts" in the pattern matter, because pdfinfo also prints a "File size:" line in
  // bytes that a looser search for "size:" could pick up.
  if (std::regex_search(result.output, match, std::regex(R"(size:\s+([0-9.]+ x [0-9.]+) pts)"))) {
    info.size = match[1];
  }
  if (std::regex_search(result.output, match, std::regex(R"(rot:\s+(-?\d+))"))) {
    info.rotation = std::stoi(match[1]);
  }
  return info;
}

std::vector<double> Numbers(const TgtPDBaseObject* object) {
  std::vector<double> numbers;
  // A missing entry and one that is not an array both give an empty list, which cannot equal the
  // four numbers of an expected box. The comparison then fails without a separate null check.
  const auto* array = As<TgtPDArray>(object);
  if (!array) return numbers;
  for (std::size_t i = 0; i < array->GetLength(); ++i)
    numbers.push_back(array->Get(i)->GetNumber(-1));
  return numbers;
}

// ---------------------------------------------------------------- InsertPages

struct InsertCase {
  // The name becomes the googletest parameter name and the tag of the saved file, so it must be
  // unique within the suite and consist of letters, digits and underscores.
  std::string name;
  // Zero puts the copies in front of the first page, and the target's page count puts them at the
  // end. With the two-page target the accepted values are 0, 1 and 2.
  int afterPage;
  // Counted from 1, so 0 is already out of range, and so is 4 for the three-page source.
  int sourceStart;
  int numOfPages;
  std::vector<int> order;  // labels of the target afterwards
};

// Googletest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it, a failing case would be shown as the raw bytes of the struct.
void PrintTo(const InsertCase& c, std::ostream* os) {
  *os << c.name;
}

class InsertPagesTest : public ::testing::TestWithParam<InsertCase> {};

// Target: two pages labelled 1 and 2. Source: three pages 11, 12, 13 in
// nested nodes, inheriting font and media box from the source root.
TEST_P(InsertPagesTest, PlacesCopiesAndCountsAtOnce) {
  const InsertCase& c = GetParam();
  auto target = LoadBytes(TreePdf("[1 2]").Build());
  auto source = LoadBytes(TreePdf("[11 [12 [13]]]").Build());
  target->InsertPages(c.afterPage, *source, c.sourceStart, c.numOfPages);

  const int pages = static_cast<int>(c.order.size());
  // This is an ASSERT because the lines below ask for each page up to this number, which makes no
  // sense if the count is already wrong.
  ASSERT_EQ(target->GetPageCount(), pages);  // "Count" follows at once
  EXPECT_EQ(Labels(*target, pages), c.order);
  for (int number = 1; number <= pages; ++number) {
    // Pages behind the insertion point must be renumbered too. In ThreeInFront the page labelled 1
    // started as page 1 and now has to report 4.
    EXPECT_EQ(Need(target->GetPage(number), "page").GetPageNum(), number);
  }
  EXPECT_EQ(source->GetPageCount(), 3);  // the source keeps its pages
  EXPECT_EQ(Labels(*source, 3), (std::vector<int>{11, 12, 13}));
  ExpectWrittenOrder(*target, c.order, c.name);
}

// The numbers are the target page to insert after, the first source page and the count. The first
// three cases are valid; each of the others must leave the target at 1, 2. TooManyForSource asks
// for pages 2 to 4 of three and is refused as a whole, not cut down to 12 and 13. In HugeCount, 2
// + 2147483647 does not fit a 32-bit int, so a range check that simply adds the two would
// overflow.
INSTANTIATE_TEST_SUITE_P(Cases, InsertPagesTest,
                         ::testing::Values(InsertCase{"ThreeInFront", 0, 1, 3, {11, 12, 13, 1, 2}},
                                           InsertCase{"TwoAtEnd", 2, 2, 2, {1, 2, 12, 13}},
                                           InsertCase{"OneInMiddle", 1, 3, 1, {1, 13, 2}},
                                           InsertCase{"TooManyForSource", 0, 2, 3, {1, 2}},
                                           InsertCase{"AfterBeyondCount", 3, 1, 1, {1, 2}},
                                           InsertCase{"AfterNegative", -1, 1, 1, {1, 2}},
                                           InsertCase{"SourceStartZero", 0, 0, 1, {1, 2}},
                                           InsertCase{"SourceStartBeyond", 0, 4, 1, {1, 2}},
                                           InsertCase{"NoPages", 0, 1, 0, {1, 2}},
                                           InsertCase{"NegativeCount", 0, 1, -2, {1, 2}},
                                           InsertCase{"HugeCount", 0, 2, 2147483647, {1, 2}}),
                         [](const auto& info) { return info.param.name; });

TEST(PageImport, AppendPagesAddsAfterTheLastPage) {
  auto target = LoadBytes(TreePdf("[1 [2]]").Build());
  auto source = LoadBytes(TreePdf("[11 12 13]").Build());
  // Start 2 and count 2 select the pages labelled 12 and 13. No target position is given; the
  // copies go behind page 2, which sits in a nested node of the target.
  target->AppendPages(*source, 2, 2);
  EXPECT_EQ(target->GetPageCount(), 4);
  EXPECT_EQ(Labels(*target, 4), (std::vector<int>{1, 2, 12, 13}));
  ExpectWrittenOrder(*target, {1, 2, 12, 13}, "append");
}

TEST(PageImport, PagesOfTheDocumentItself) {
  auto doc = LoadBytes(TreePdf("[1 [2 3]]").Build());
  // Source and target are the same object here, so the tree being read is also the one being
  // extended. Pages 1 and 2 go behind page 3, which gives 1, 2, 3, 1, 2.
  doc->InsertPages(3, *doc, 1, 2);
  EXPECT_EQ(doc->GetPageCount(), 5);
  EXPECT_EQ(Labels(*doc, 5), (std::vector<int>{1, 2, 3, 1, 2}));
  // Equal labels alone would also result if the tree listed one dictionary twice. The fourth page
  // must be a dictionary of its own.
  EXPECT_NE(doc->GetPageBaseObject(1), doc->GetPageBaseObject(4));
  ExpectWrittenOrder(*doc, {1, 2, 3, 1, 2}, "itself");
}

TEST(PageImport, IntoANewDocument) {
  TgtPDDocument doc;
  // The new document starts with one page that carries no label. It accounts for the 0 in the
  // expected order and for the count of 3 after two pages are appended.
  doc.NewDocument(TgtPDRect(0, 0, 200, 200));
  auto source = LoadBytes(TreePdf("[11 12]").Build());
  doc.AppendPages(*source, 1, 2);
  EXPECT_EQ(doc.GetPageCount(), 3);
  EXPECT_EQ(Labels(doc, 3), (std::vector<int>{0, 11, 12}));
  ExpectWrittenOrder(doc, {0, 11, 12}, "newdoc");
}

TEST(PageImport, PagesFromSeveralSourcesInOneTarget) {
  // The merge road: every source stays loaded until the target is saved.
  auto target = LoadBytes(TreePdf("[3]").Build());
  auto first = LoadBytes(TreePdf("[1]").Build());
  auto second = LoadBytes(TreePdf("[2]").Build());
  // Both calls insert in front, so the sources are taken in reverse: 3 becomes 2, 3 and then 1, 2,
  // 3.
  target->InsertPages(0, *second, 1, 1);
  target->InsertPages(0, *first, 1, 1);
  ExpectWrittenOrder(*target, {1, 2, 3}, "merge");
}

// --------------------------------------------------------------- ReplacePages

struct ReplaceCase {
  std::string name;
  // The first target page to go, counted from 1.
  int startPage;
  int sourceStart;
  // One number serves both sides: that many target pages are removed and that many source pages
  // take their place. A successful replacement therefore leaves the page count as it was.
  int numOfPages;
  std::vector<int> order;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplacePagesTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplacePagesTest, SwapsRangeForCopies) {
  const ReplaceCase& c = GetParam();
  // The nesting puts pages 2 and 3 at different depths, so the Middle case removes a range that
  // spans two nodes of the tree.
  auto target = LoadBytes(TreePdf("[1 [2 [3]] 4]").Build());
  auto source = LoadBytes(TreePdf("[11 12 13]").Build());
  target->ReplacePages(c.startPage, *source, c.sourceStart, c.numOfPages);
  const int pages = static_cast<int>(c.order.size());
  EXPECT_EQ(target->GetPageCount(), pages);
  EXPECT_EQ(Labels(*target, pages), c.order);
  ExpectWrittenOrder(*target, c.order, c.name);
}

// In Middle, target pages 2 and 3 give way to source pages 1 and 2, so 1, 2, 3, 4 becomes 1, 11,
// 12, 4. TargetRangeTooLong would need target pages 3 to 5 of four, and SourceRangeTooLong would
// need source pages 2 to 4 of three. Both leave the target alone although part of the range
// exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacePagesTest,
    ::testing::Values(ReplaceCase{"Middle", 2, 1, 2, {1, 11, 12, 4}},
                      ReplaceCase{"First", 1, 3, 1, {13, 2, 3, 4}},
                      ReplaceCase{"All", 1, 1, 3, {11, 12, 13, 4}},
                      ReplaceCase{"Last", 4, 2, 1, {1, 2, 3, 12}},
                      // Incomplete requests change nothing, rather than only deleting.
                      ReplaceCase{"TargetRangeTooLong", 3, 1, 3, {1, 2, 3, 4}},
                      ReplaceCase{"SourceRangeTooLong", 1, 2, 3, {1, 2, 3, 4}},
                      ReplaceCase{"StartZero", 0, 1, 1, {1, 2, 3, 4}},
                      ReplaceCase{"NoPages", 2, 1, 0, {1, 2, 3, 4}}),
    [](const auto& info) { return info.param.name; });

TEST(PageImport, ReplacePagesFromTheDocumentItself) {
  auto doc = LoadBytes(TreePdf("[1 [2 3] 4]").Build());
  // Pages 3 and 4 replace pages 1 and 2 of the same document. The copies have to be taken while
  // the old numbering holds: with pages 1 and 2 deleted first, only two pages would remain and
  // source page 3 would not exist.
  doc->ReplacePages(1, *doc, 3, 2);
  EXPECT_EQ(doc->GetPageCount(), 4);
  EXPECT_EQ(Labels(*doc, 4), (std::vector<int>{3, 4, 3, 4}));
  ExpectWrittenOrder(*doc, {3, 4, 3, 4}, "replaceself");
}

TEST(PageImport, RequestPagesReadsTheTreeAndChangesNothing) {
  auto doc = LoadBytes(TreePdf("[1 [2 3]]").Build());
  int calls = 0;
  // The range starts inside the document but runs far past its three pages, and 2 + 2147483647
  // does not fit a 32-bit int. The request must be dropped whole: the callback is not run even for
  // pages 2 and 3, which do exist.
  doc->RequestPages(2, 2147483647, [&](int, TgtPDPage*) { ++calls; });
  // A negative start comes together with an empty callback, so a call that tried to run it would
  // fail as well.
  doc->RequestPages(-5, 3, {});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(doc->GetPageCount(), 3);
  EXPECT_EQ(Labels(*doc, 3), (std::vector<int>{1, 2, 3}));
}

// ------------------------------------------------------ inherited attributes

struct InheritCase {
  std::string name;
  // Braces in a shape hold extra dictionary entries. At the start of a bracket they belong to that
  // tree node, and after a label they belong to that page.
  std::string sourceShape;
  int sourcePage;
  std::vector<double> mediaBox;
  // When the source has no crop box at any level, the copy is expected to get one equal to its
  // media box.
  std::vector<double> cropBox;
  int rotate;
  std::string pdfinfoSize;  // the displayed size (crop box)
};

void PrintTo(const InheritCase& c, std::ostream* os) {
  *os << c.name;
}

class InheritedAttributesTest : public ::testing::TestWithParam<InheritCase> {};

TEST_P(InheritedAttributesTest, BecomeTheCopysOwn) {
  const InheritCase& c = GetParam();
  auto target = LoadBytes(TreePdf("[1]").Build());
  auto source = LoadBytes(TreePdf(c.sourceShape).Build());
  // Inserting in front makes the copy page 1 and moves the target's own page to 2. Each case picks
  // source page 2, labelled 12, which is why the expected text order below is fixed at 12, 1.
  target->InsertPages(0, *source, c.sourcePage, 1);

  TgtPDDictionary* copy = target->GetPageBaseObject(1);
  ASSERT_NE(copy, nullptr);
  // These lookups are made on the copy's own dictionary. It has no Parent at this point, so a box
  // that was merely inherited in the source could not be found through the tree any more.
  EXPECT_EQ(Numbers(copy->LookupRefObj("MediaBox")), c.mediaBox);
  EXPECT_EQ(Numbers(copy->LookupRefObj("CropBox")), c.cropBox);
  const auto* rotate = As<TgtPDInteger>(copy->LookupRefObj("Rotate"));
  // The cast gives null both when Rotate is missing and when it is not an integer, so this stops
  // the test before GetValue is called on nothing.
  ASSERT_NE(rotate, nullptr);
  EXPECT_EQ(rotate->GetValue(), c.rotate);
  // Resources inherited from any level arrive as the copy's own.
  const auto* resources = copy->LookUpAs<TgtPDDictionary>("Resources");
  ASSERT_NE(resources, nullptr);
  const auto* fonts = resources->LookUpAs<TgtPDDictionary>("Font");
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(Need(fonts->LookUpAs<TgtPDDictionary>("F1"), "F1").LookUpName("BaseFont"), "Helvetica");
  EXPECT_EQ(copy->LookupRefObj("Parent"), nullptr);  // until the tree is written back

  const fs::path path = Save(*target, c.name);
  const WrittenFile file = Inspect(path);
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, (std::vector<int>{12, 1}));
  const PageInfo info = InfoOf(path, 1);
  // pdfinfo reports the size before rotation, so a page of 300 by 500 turned by 90 degrees is
  // still expected as "300 x 500".
  EXPECT_EQ(info.size, c.pdfinfoSize);
  EXPECT_EQ(info.rotation, c.rotate);
  EXPECT_EQ(InfoOf(path, 2).rotation, 0);  // the target's own page is untouched
  ExpectFlatTree(file, 2);
}

// FromMiddleNode has its crop box from 10 to 390 and from 10 to 340, hence "380 x 330". In
// OwnWinsOverNode the page's own Rotate 0 must beat the node's 180, so a zero counts as a present
// entry and not as a missing one. ThreeLevelsUp names no box in its shape; 400 by 400 is what
// TreePdf supplies by default, and it has to be found through three nested nodes.
INSTANTIATE_TEST_SUITE_P(
    Cases, InheritedAttributesTest,
    ::testing::Values(
        InheritCase{"FromRoot",
                    "[{/MediaBox [0 0 300 500] /Rotate 90} 11 12 13]",
                    2,
                    {0, 0, 300, 500},
                    {0, 0, 300, 500},
                    90,
                    "300 x 500"},
        InheritCase{"FromMiddleNode",
                    "[11 [{/Rotate 270 /MediaBox [0 0 400 350] /CropBox [10 10 390 340]} 12] 13]",
                    2,
                    {0, 0, 400, 350},
                    {10, 10, 390, 340},
                    270,
                    "380 x 330"},
        InheritCase{"OwnWinsOverNode",
                    "[11 [{/Rotate 180} 12 {/MediaBox [0 0 612 792] /Rotate 0}] 13]",
                    2,
                    {0, 0, 612, 792},
                    {0, 0, 612, 792},
                    0,
                    "612 x 792"},
        InheritCase{"ThreeLevelsUp",
                    "[{/Rotate 90} 11 [[[12]]]]",
                    2,
                    {0, 0, 400, 400},
                    {0, 0, 400, 400},
                    90,
                    "400 x 400"}),
    [](const auto& info) { return info.param.name; });

TEST(PageImport, SourcePageLosesParentAndCopyGetsTargetRoot) {
  auto target = LoadBytes(TreePdf("[1]").Build());
  auto source = LoadBytes(TreePdf("[11 [12]]").Build());
  TgtPDDictionary* sourcePage = source->GetPageBaseObject(2);
  // Without this check the null Parent after the import would prove nothing, as the entry might
  // have been missing from the start.
  ASSERT_NE(sourcePage->LookupRefObj("Parent"), nullptr);
  target->InsertPages(1, *source, 2, 1);
  // An import modifies the source in memory: the page that was copied loses its Parent entry. Page
  // 1 was not asked for and keeps its own, which the next line checks.
  EXPECT_EQ(sourcePage->LookupRefObj("Parent"), nullptr);
  EXPECT_NE(Need(source->GetPageBaseObject(1), "page 1").LookupRefObj("Parent"), nullptr);
  EXPECT_EQ(Need(target->GetPageBaseObject(2), "copy").LookupRefObj("Parent"), nullptr);
  // The copy is a new object of the target, not the source's number.
  EXPECT_NE(target->GetPageBaseObject(2), sourcePage);
  ExpectWrittenOrder(*target, {1, 12}, "parent");  // includes Parent == root
}

TEST(PageImport, DamagedSourceBoxStopsBeforeAnythingChanges) {
  auto target = LoadBytes(TreePdf("[1 2]").Build());
  auto source = LoadBytes(TreePdf("[11 12 {/MediaBox 7}]").Build());
  // The shape gives source page 2 a MediaBox that is the number 7 and not an array. The pointer is
  // taken before the import so that the same dictionary can be examined after the exception.
  TgtPDDictionary* bad = source->GetPageBaseObject(2);
  // Pages are imported one after another, so the copy of 11 is already in place when page 2
  // throws. What was inserted before the exception is not rolled back.
  EXPECT_THROW(target->InsertPages(0, *source, 1, 2), ExBadPage);
  // The first page went in; the damaged one did not, and kept its Parent.
  EXPECT_EQ(target->GetPageCount(), 3);
  EXPECT_EQ(Labels(*target, 3), (std::vector<int>{11, 1, 2}));
  // The box has to be judged before the Parent entry is taken away, otherwise a refused page would
  // be left cut off from its tree.
  EXPECT_NE(bad->LookupRefObj("Parent"), nullptr);
  // The target must remain a usable document after the exception: it is saved and its page tree
  // checked like that of a successful import.
  ExpectWrittenOrder(*target, {11, 1, 2}, "badbox");
}

// ------------------------------------------------------------------ streams

TEST(PageImport, ContentArrayOfThreeStreamsKeepsItsBytes) {
  // One of the three is Flate-compressed, so both stored and decoded data
  // have to come through the shared stream.
  const std::string parts[] = {"BT /F1 24 Tf 72 300 Td ", "(P77) Tj ", "ET"};
  // Only the middle part is packed, and it holds the text that identifies the page. The first part
  // opens the text object and the last one closes it, so the page yields 77 only if the three
  // streams arrive complete and in order.
  const std::string packed = FlateEncode(parts[1]);
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 400 400] >>");
  pdf.Add(3,
          "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 4 0 R >> >> "
          "/Contents [5 0 R 6 0 R 7 0 R] /TestLabel 77 >>");
  pdf.Add(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.AddStream(5, "", parts[0]);
  // The stream is written out by hand because Length must count the packed bytes and the Filter
  // entry has to match them.
  pdf.Add(6, "<< /Filter /FlateDecode /Length " + std::to_string(packed.size()) + " >>\nstream\n" +
                 packed + "\nendstream");
  pdf.AddStream(7, "", parts[2]);
  auto source = LoadBytes(pdf.Build());
  auto target = LoadBytes(TreePdf("[1]").Build());
  target->InsertPages(1, *source, 1, 1);

  TgtPDDictionary& copy = Need(target->GetPageBaseObject(2), "copy");
  const auto* contents = As<TgtPDArray>(copy.LookupRefObj("Contents"));
  ASSERT_NE(contents, nullptr);
  ASSERT_EQ(contents->GetLength(), 3u);
  // A set drops repeated numbers, so its final size of 3 shows that the array refers to three
  // different objects and not to one object several times.
  std::set<std::uint32_t> numbers;
  for (std::size_t i = 0; i < 3; ++i) {
    // GetRefObj gives the array element as it is stored, here a reference, while the object itself
    // is fetched by number from the target on the next lines.
    const TgtPDBaseObject* ref = contents->GetRefObj(i);
    ASSERT_TRUE(ref->IsIndirectRef());
    numbers.insert(ref->ObjNumber());
    auto* stream = As<TgtPDStream>(target->GetBaseDoc()->GetObject(ref->ObjNumber()));
    ASSERT_NE(stream, nullptr);
    // The source streams are objects 5, 6 and 7 in the order of the Contents array, so i = 1
    // compares with the compressed object 6.
    auto* original = As<TgtPDStream>(source->GetBaseDoc()->GetObject(5 + static_cast<int>(i)));
    ASSERT_NE(original, nullptr);
    EXPECT_NE(stream, original);
    EXPECT_EQ(stream->GetDecodedData(), parts[i]);
    // Equal decoded data could also come from unpacking and packing again. Comparing the encoded
    // and raw data as well requires the stored form to be carried over unchanged.
    EXPECT_EQ(stream->GetEncodedData(), original->GetEncodedData());
    EXPECT_EQ(stream->GetRawData(), original->GetRawData());
  }
  EXPECT_EQ(numbers.size(), 3u);
  // This holds only while the numbers handed out by the target do not fall on 5 to 7 by
  // themselves. A different target shape or another order of allocation can make it fail without
  // any stream being wrong.
  EXPECT_EQ(numbers.count(5) + numbers.count(6) + numbers.count(7), 0u);  // all new numbers

  const fs::path path = Save(*target, "threestreams");
  const WrittenFile file = Inspect(path);
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, (std::vector<int>{1, 77}));
  const auto& page = file.Object(file.RootPages().at("/Kids").at(1).get<std::string>());
  EXPECT_EQ(page.at("/Contents").size(), 3u);
}

// ------------------------------------------------------- links and cycles

// Page 1 (label 1) has a link with a direct destination and a link with a
// GoTo action to page 2; page 2 has a GoTo link back to page 1, so the two
// pages refer to each other. Both annotations of page 1 share one border
// style object.
std::string LinkedSource() {
  // Tests fetch objects 2, 8 and 11 of this document by number, so renumbering here must be
  // carried over to them.
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  // Media box and font are given only on this node. The two pages have neither, so a copy that
  // arrives with them shows that inheritance was resolved.
  pdf.Add(2,
          "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 400 400] "
          "/Resources << /Font << /F1 5 0 R >> >> >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Annots [8 0 R 9 0 R] /TestLabel 1 >>");
  pdf.Add(4, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R /Annots [10 0 R] /TestLabel 2 >>");
  pdf.Add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.AddStream(6, "", "BT /F1 24 Tf 72 300 Td (P1) Tj ET");
  pdf.AddStream(7, "", "BT /F1 24 Tf 72 300 Td (P2) Tj ET");
  pdf.Add(8,
          "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /P 3 0 R /BS 11 0 R "
          "/Dest [4 0 R /Fit] >>");
  pdf.Add(9,
          "<< /Type /Annot /Subtype /Link /Rect [0 20 10 30] /P 3 0 R /BS 11 0 R "
          "/A << /S /GoTo /D [4 0 R /Fit] >> >>");
  pdf.Add(10,
          "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /P 4 0 R "
          "/A << /S /GoTo /D [3 0 R /XYZ 0 400 0] >> >>");
  pdf.Add(11, "<< /W 2 /S /S >>");
  return pdf.Build();
}

// Page 1 alone is imported: its links name page 2, which the import does
// not list, so they lose their destinations and bring no page along.
TEST(PageImport, LinksToAPageLeftBehindLoseTheirDestinations) {
  auto source = LoadBytes(LinkedSource());
  auto target = LoadBytes(TreePdf("[7]").Build());
  // Only page 1 is requested, so object 4, which both of its links name, has no listed copy to
  // point to.
  target->InsertPages(0, *source, 1, 1);
  ASSERT_EQ(target->GetPageCount(), 2);

  TgtPDDictionary* copy = target->GetPageBaseObject(1);
  ASSERT_NE(copy, nullptr);
  const auto* annots = copy->LookUpAs<TgtPDArray>("Annots");
  ASSERT_NE(annots, nullptr);
  ASSERT_EQ(annots->GetLength(), 2u);
  const auto* withDest = As<TgtPDDictionary>(annots->Get(0));
  const auto* withAction = As<TgtPDDictionary>(annots->Get(1));
  ASSERT_TRUE(withDest && withAction);
  // The whole Dest entry must go. An array that kept /Fit but lost its page would not be a valid
  // destination.
  EXPECT_EQ(withDest->LookupRefObj("Dest"), nullptr);
  EXPECT_EQ(withDest->LookupRefObj("P"), nullptr);
  EXPECT_EQ(withAction->LookupRefObj("P"), nullptr);
  // The border style both annotations use is copied once.
  EXPECT_EQ(Need(withDest->LookupRefObj("BS"), "BS").ObjNumber(),
            Need(withAction->LookupRefObj("BS"), "BS").ObjNumber());

  const auto* action = withAction->LookUpAs<TgtPDDictionary>("A");
  ASSERT_NE(action, nullptr);
  // The action dictionary itself stays with its type, and only the destination inside it is taken
  // out.
  EXPECT_EQ(action->LookUpName("S"), "GoTo");
  EXPECT_EQ(action->LookupRefObj("D"), nullptr);
  // No copy of page 2 anywhere in the target.
  TgtPDBaseDoc* doc = target->GetBaseDoc();
  // The scan goes over the object numbers and not the page tree, because a copy of page 2 that no
  // page refers to would be invisible from the tree. The label 2 identifies it, since the target's
  // own page has label 7.
  for (std::uint32_t number = 1; number <= doc->GetLastObjectNumber(); ++number) {
    const auto* object = As<TgtPDDictionary>(doc->GetObject(number));
    EXPECT_FALSE(object && object->LookUpInteger("TestLabel", 0) == 2) << "object " << number;
  }

  // The source annotations lost their page links, not their destinations.
  const auto& sourceLink = Need(As<TgtPDDictionary>(source->GetBaseDoc()->GetObject(8)), "8");
  // Like a page's Parent, the P entry is removed from the source object itself during the import,
  // so the loaded source differs from its file afterwards.
  EXPECT_EQ(sourceLink.LookupRefObj("P"), nullptr);
  EXPECT_NE(sourceLink.LookupRefObj("Dest"), nullptr);

  const fs::path path = Save(*target, "links");
  const WrittenFile file = Inspect(path);
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, (std::vector<int>{1, 7}));
  ExpectFlatTree(file, 2);
}

TEST(PageImport, ImportSurvivesIncrementalSave) {
  const std::string original = TreePdf("[5 [6]]").Build();
  auto target = LoadBytes(original);
  auto source = LoadBytes(LinkedSource());
  // Both linked pages go behind the first of the target's two pages, which turns 5, 6 into 5, 1,
  // 2, 6.
  target->InsertPages(1, *source, 1, 2);
  TgtPDSaveFlags flags;
  // An incremental save appends the changed and new objects to the existing bytes. Full is
  // switched off so that the flags do not also ask for a complete rewrite.
  flags.Incremental = true;
  flags.Full = false;
  const fs::path path = TempPdf("incremental");
  target->SaveDocument(path, flags);

  const std::string written = test::ReadFile(path);
  // The length check comes first because the comparison of the leading bytes needs a file at least
  // as long as the original.
  ASSERT_GT(written.size(), original.size());
  EXPECT_EQ(written.compare(0, original.size(), original), 0) << "the original bytes stay";
  const WrittenFile file = Inspect(path);
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, (std::vector<int>{5, 1, 2, 6}));
  // The nested node that held page 6 is still present in the untouched first part of the file. The
  // appended part must therefore bring a new page tree that takes its place.
  ExpectFlatTree(file, 4);
}

TEST(PageImport, SamePageTwiceGivesIndependentCopies) {
  auto source = LoadBytes(LinkedSource());
  auto target = LoadBytes(TreePdf("[7]").Build());
  target->InsertPages(0, *source, 2, 1);
  // By now the first import has removed the source page's Parent, yet its font and media box came
  // from the tree node. The second import works only if those inherited values outlive the loss of
  // that link.
  target->InsertPages(0, *source, 2, 1);
  ASSERT_EQ(target->GetPageCount(), 3);
  TgtPDDictionary& a = Need(target->GetPageBaseObject(1), "first copy");
  TgtPDDictionary& b = Need(target->GetPageBaseObject(2), "second copy");
  EXPECT_NE(a.ObjNumber(), b.ObjNumber());
  // Different page numbers alone would still allow both copies to share one content stream, so the
  // streams are compared separately.
  EXPECT_NE(Need(a.LookupRefObj("Contents"), "Contents").ObjNumber(),
            Need(b.LookupRefObj("Contents"), "Contents").ObjNumber());
  // Each import copies the font anew.
  const auto font = [](TgtPDDictionary& page) {
    auto& resources = Need(page.LookUpAs<TgtPDDictionary>("Resources"), "Resources");
    auto& fonts = Need(resources.LookUpAs<TgtPDDictionary>("Font"), "Font");
    return Need(fonts.LookupRefObj("F1"), "F1").ObjNumber();
  };
  // Sharing is limited to a single InsertPages call. Two calls give two fonts even though source
  // and page are the same.
  EXPECT_NE(font(a), font(b));
  // Changing one copy leaves the other alone.
  a.SetKeyValue("TestLabel", std::make_unique<TgtPDInteger>(5));
  EXPECT_EQ(b.LookUpInteger("TestLabel", 0), 2);
  a.SetKeyValue("TestLabel", std::make_unique<TgtPDInteger>(2));
  ExpectWrittenOrder(*target, {2, 2, 7}, "twice");
}

TEST(PageImport, LongReferenceChainWithCycleIsCopiedOnce) {
  // 100 000 objects linked by /Next, the last pointing back at the first: a
  // recursive copy would exhaust the stack or never end.
  constexpr int kChain = 100000;
  // The chain begins above the fixed objects 1 to 5, so its numbers cannot collide with them.
  constexpr int kFirst = 10;
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2,
          "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 400 400] "
          "/Resources << /Font << /F1 5 0 R >> >> >>");
  pdf.Add(3,
          "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /TestLabel 9 /PieceInfo "
          "<< /Chain " +
              std::to_string(kFirst) + " 0 R >> >>");
  pdf.AddStream(4, "", "BT /F1 24 Tf 72 300 Td (P9) Tj ET");
  pdf.Add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int i = 0; i < kChain; ++i) {
    // Object 10 points to 11, and so on up to i = 99999, where there is no next object and the
    // chain returns to 10.
    const int next = i + 1 < kChain ? kFirst + i + 1 : kFirst;
    pdf.Add(kFirst + i,
            "<< /I " + std::to_string(i) + " /Next " + std::to_string(next) + " 0 R >>");
  }
  auto source = LoadBytes(pdf.Build());
  auto target = LoadBytes(TreePdf("[1]").Build());
  target->InsertPages(1, *source, 1, 1);
  ASSERT_EQ(target->GetPageCount(), 2);

  TgtPDBaseDoc* doc = target->GetBaseDoc();
  const auto* info =
      Need(target->GetPageBaseObject(2), "copy").LookUpAs<TgtPDDictionary>("PieceInfo");
  ASSERT_NE(info, nullptr);
  const std::uint32_t first = Need(info->LookupRefObj("Chain"), "Chain").ObjNumber();
  std::unordered_set<std::uint32_t> seen;
  std::uint32_t number = first;
  // The checks in this loop are ASSERTs, so a broken chain stops at its first bad link and does
  // not report up to 100 000 failures.
  for (int i = 0; i < kChain; ++i) {
    const auto* link = As<TgtPDDictionary>(doc->GetObject(number));
    ASSERT_NE(link, nullptr) << i;
    ASSERT_EQ(link->LookUpInteger("I", -1), i);
    // The insert fails on a number already visited. Together with the comparison after the loop,
    // this proves a cycle of exactly 100 000 distinct copies that closes at its start and no
    // sooner.
    ASSERT_TRUE(seen.insert(number).second) << i;
    number = Need(link->LookupRefObj("Next"), "Next").ObjNumber();
  }
  EXPECT_EQ(number, first);  // the last copy points back at the first

  const fs::path path = Save(*target, "chain");
  const WrittenFile file = Inspect(path);
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, (std::vector<int>{1, 9}));
}

TEST(PageImport, MalformedObjectsAreLeftOut) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2,
          "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 400 400] "
          "/Resources << /Font << /F1 5 0 R >> >> >>");
  // Missing objects, a reference to a reference, an empty dictionary, a
  // reference to the tree node, and a page that lists itself in its Annots.
  pdf.Add(3,
          "<< /Type /Page /Parent 2 0 R /Contents [4 0 R 99 0 R] /TestLabel 8 "
          "/Annots [3 0 R 98 0 R 6 0 R] /Odd [6 0 R 7 0 R 2 0 R << >> 1 (x)] "
          "/Empty << >> /Gone 97 0 R /B [1 2] >>");
  pdf.AddStream(4, "", "BT /F1 24 Tf 72 300 Td (P8) Tj ET");
  pdf.Add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  // Object 6 consists only of a reference to object 7, and object 7 is an empty dictionary. The
  // numbers 97, 98 and 99 used by the page are not defined at all.
  pdf.Add(6, "7 0 R");
  pdf.Add(7, "<< >>");
  auto source = LoadBytes(pdf.Build());
  auto target = LoadBytes(TreePdf("[1]").Build());
  target->InsertPages(0, *source, 1, 1);
  ASSERT_EQ(target->GetPageCount(), 2);

  TgtPDDictionary* copy = &Need(target->GetPageBaseObject(1), "copy");
  // Contents listed objects 4 and 99. The undefined one is dropped from the array and not replaced
  // by null, so the length shrinks to 1.
  EXPECT_EQ(Need(As<TgtPDArray>(copy->LookupRefObj("Contents")), "Contents").GetLength(), 1u);
  const auto& annots = Need(As<TgtPDArray>(copy->LookupRefObj("Annots")), "Annots");
  ASSERT_EQ(annots.GetLength(), 1u);  // only the page itself
  // The page listed itself in its annotations. That entry must point to the new copy, which
  // requires the copy's number to be known while its own entries are still being copied.
  EXPECT_EQ(annots.GetRefObj(0)->ObjNumber(), copy->ObjNumber());
  const auto& odd = Need(As<TgtPDArray>(copy->LookupRefObj("Odd")), "Odd");
  // Of six elements the first four go: the reference to a reference, the reference to an empty
  // dictionary, the tree node and the direct empty dictionary. The survivors move up to positions
  // 0 and 1.
  ASSERT_EQ(odd.GetLength(), 2u);  // 1 and (x)
  EXPECT_EQ(odd.Get(0)->GetNumber(), 1);
  EXPECT_TRUE(odd.Get(1)->IsString());
  EXPECT_EQ(copy->LookupRefObj("Empty"), nullptr);
  EXPECT_EQ(copy->LookupRefObj("Gone"), nullptr);
  // B holds two plain numbers, the kind of value that was kept inside Odd, so here the entry is
  // left out although its content could be copied.
  EXPECT_EQ(copy->LookupRefObj("B"), nullptr);

  const fs::path path = Save(*target, "malformed");
  const WrittenFile file = Inspect(path);
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, (std::vector<int>{8, 1}));
}

TEST(PageImport, SelfReferencesPointAtTheirOwnCopies) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 400 400] >>");
  // Resources and Annots are indirect objects here, so each has a number of its own that its
  // self-reference can be compared with.
  pdf.Add(3,
          "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources 22 0 R /TestLabel 6 "
          "/Annots 20 0 R >>");
  // A stream whose dictionary refers to the stream itself: its number is
  // needed before its dictionary is done.
  pdf.Add(4, "<< /Length 33 /Self 4 0 R >>\nstream\nBT /F1 24 Tf 72 300 Td (P6) Tj ET\nendstream");
  pdf.Add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  // An array that holds itself, and an annotation that refers to a page
  // whose "Parent" loop is climbed looking for resources.
  pdf.Add(20, "[20 0 R 21 0 R]");
  // This action is of type Named and not GoTo, and its Page entry is followed like an ordinary
  // reference. That is how page 40, which the page tree does not list, gets into the copy.
  pdf.Add(21,
          "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /P 3 0 R "
          "/A << /S /Named /N /NextPage /Page 40 0 R >> >>");
  pdf.Add(22, "<< /Font << /F1 5 0 R >> /Me 22 0 R >>");
  // The parents run from 40 to 41 to 42 and back to 41, and none of them has resources. A climb
  // that does not notice the repeat would go on forever.
  pdf.Add(40, "<< /Type /Page /Parent 41 0 R /TestLabel 40 >>");
  pdf.Add(41, "<< /Type /Catalog /Parent 42 0 R >>");
  pdf.Add(42, "<< /Type /Catalog /Parent 41 0 R >>");
  auto source = LoadBytes(pdf.Build());
  auto target = LoadBytes(TreePdf("[1]").Build());
  target->InsertPages(1, *source, 1, 1);
  ASSERT_EQ(target->GetPageCount(), 2);
  TgtPDBaseDoc* doc = target->GetBaseDoc();
  TgtPDDictionary& copy = Need(target->GetPageBaseObject(2), "copy");

  const std::uint32_t stream = Need(copy.LookupRefObj("Contents"), "Contents").ObjNumber();
  auto& streamCopy = Need(As<TgtPDStream>(doc->GetObject(stream)), "stream");
  // The reference inside the stream's dictionary must carry the number of the copy. The source's
  // number 4 would lead to an unrelated object of the target or to none.
  EXPECT_EQ(Need(streamCopy.GetDict()->LookupRefObj("Self"), "Self").ObjNumber(), stream);
  EXPECT_EQ(streamCopy.GetDecodedData(),
            Need(As<TgtPDStream>(source->GetBaseDoc()->GetObject(4)), "4").GetDecodedData());

  const std::uint32_t annots = Need(copy.LookupRefObj("Annots"), "Annots").ObjNumber();
  auto& array = Need(As<TgtPDArray>(doc->GetObject(annots)), "array");
  ASSERT_EQ(array.GetLength(), 2u);
  // The first element has to name the copied array itself. Following it by copying again would
  // nest arrays without end.
  EXPECT_EQ(array.GetRefObj(0)->ObjNumber(), annots);
  auto& link = Need(As<TgtPDDictionary>(array.Get(1)), "link");
  auto& destination =
      Need(As<TgtPDDictionary>(
               Need(link.LookUpAs<TgtPDDictionary>("A"), "A").LookUp("Page")),
           "referred page");
  EXPECT_EQ(destination.LookUpInteger("TestLabel", 0), 40);
  // The climb through the parent loop found nothing, so the copy is left without the entry and no
  // empty dictionary is made up for it.
  EXPECT_EQ(destination.LookupRefObj("Resources"), nullptr);

  const std::uint32_t resources = Need(copy.LookupRefObj("Resources"), "Resources").ObjNumber();
  auto& resourceCopy = Need(As<TgtPDDictionary>(doc->GetObject(resources)), "resources");
  EXPECT_EQ(Need(resourceCopy.LookupRefObj("Me"), "Me").ObjNumber(), resources);

  const WrittenFile file = Inspect(Save(*target, "selfrefs"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  // Page 40 was copied as a referenced object only. It must not appear among the document's pages,
  // so the file shows just 1 and 6.
  EXPECT_EQ(file.textLabels, (std::vector<int>{1, 6}));
}

TEST(PageImport, DuplicateObjectCopiesIntoThePagesDocument) {
  auto source = LoadBytes(LinkedSource());
  auto target = LoadBytes(TreePdf("[1]").Build());
  // The copy is requested from a page of the target, and the second argument names the document in
  // which references inside the copied object are to be looked up.
  TgtPDPage* page = target->GetPage(1);
  TgtPDBaseDoc* sourceDoc = source->GetBaseDoc();

  // An indirect object gives a reference to a new indirect copy.
  auto ref = page->DuplicateObject(sourceDoc->GetObject(11), sourceDoc);
  ASSERT_NE(ref, nullptr);
  ASSERT_TRUE(ref->IsIndirectRef());
  // The returned number belongs to the target, so the copy is looked up there. The value 2 for W
  // shows that it is the border style and not some other object with that number.
  const auto* style = As<TgtPDDictionary>(target->GetBaseDoc()->GetObject(ref->ObjNumber()));
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->LookUpInteger("W", 0), 2);
  // A direct object gives a direct copy.
  TgtPDBoolean flag(true);
  auto direct = page->DuplicateObject(&flag, sourceDoc);
  ASSERT_NE(direct, nullptr);
  EXPECT_TRUE(direct->IsDirect());
  EXPECT_TRUE(As<TgtPDBoolean>(direct.get())->GetValue());
  // Nothing, a tree node and an unresolvable reference give nothing.
  EXPECT_EQ(page->DuplicateObject(nullptr, sourceDoc), nullptr);
  // Object 2 is the root of the source's page tree. Copying it would pull in the pages below it
  // through Kids, so the request is refused.
  EXPECT_EQ(page->DuplicateObject(sourceDoc->GetObject(2), sourceDoc), nullptr);
  // The source defines objects 1 to 11, so number 90 cannot be resolved.
  TgtPDIndirectRef missing(90, 0);
  EXPECT_EQ(page->DuplicateObject(&missing, sourceDoc), nullptr);
}

// ---------------------------------------------------------- form appearance

struct FormCase {
  std::string name;
  std::string sourceCatalog;
  std::string targetCatalog;
  // The source has two pages, so a larger number makes the whole insertion a refused request.
  int numOfPages;
  // The target's AcroForm afterwards, as qpdf shows it ("" when none).
  std::string expected;
};

void PrintTo(const FormCase& c, std::ostream* os) {
  *os << c.name;
}

class NeedAppearancesTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(NeedAppearancesTest, OnlyThatEntryTravels) {
  const FormCase& c = GetParam();
  auto source = LoadBytes(TreePdf("[11 12]", {}, c.sourceCatalog).Build());
  auto target = LoadBytes(TreePdf("[1]", {}, c.targetCatalog).Build());
  target->InsertPages(0, *source, 1, c.numOfPages);
  const WrittenFile file = Inspect(Save(*target, c.name));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  const std::string catalog = file.objects.at("trailer").at("value").at("/Root");
  // qpdf's JSON shows a reference as a string such as "1 0 R", and the trailer's Root entry is
  // used here as the key of the catalog.
  const auto& root = file.Object(catalog);
  if (c.expected.empty()) {
    EXPECT_FALSE(root.contains("/AcroForm")) << root.dump();
  } else {
    ASSERT_TRUE(root.contains("/AcroForm")) << root.dump();
    // The form is taken by value, because the next line may replace it with the object it refers
    // to. The file may hold the form either directly in the catalog or as a separate object.
    auto form = root.at("/AcroForm");
    if (form.is_string()) form = file.Object(form.get<std::string>());
    // The dump is compact JSON without spaces, so the expected strings must be written in the same
    // way. Comparing the whole text also catches an entry that should not be there.
    EXPECT_EQ(form.dump(), c.expected);
  }
}

// In Copied, the source's Fields and DA stay behind and NeedAppearances alone arrives.
// TargetHasForm shows that an existing form is left as it is, without the entry added.
// UnresolvableForm refers to object 50, which does not exist, and must not lead to an error or an
// empty form. NothingInserted asks for five pages of two, so no page goes in and the form must not
// be touched either.
INSTANTIATE_TEST_SUITE_P(
    Cases, NeedAppearancesTest,
    ::testing::Values(FormCase{"Copied", "/AcroForm << /NeedAppearances true /Fields [] /DA (x) >>",
                               "", 1, R"({"/NeedAppearances":true})"},
                      FormCase{"UnresolvableForm", "/AcroForm 50 0 R", "", 2, ""},
                      FormCase{"TargetHasForm", "/AcroForm << /NeedAppearances true >>",
                               "/AcroForm << /Fields [] >>", 1, R"({"/Fields":[]})"},
                      FormCase{"SourceWithoutEntry", "/AcroForm << /Fields [] >>", "", 1, ""},
                      FormCase{"NothingInserted", "/AcroForm << /NeedAppearances true >>", "", 5,
                               ""}),
    [](const auto& info) { return info.param.name; });

// ------------------------------------------------- one import for a range

// Objects of qpdf's table whose dictionary has the given /Type.
int CountOfType(const WrittenFile& file, const std::string& type) {
  int count = 0;
  for (const auto& [key, object] : file.objects.items()) {
    // In qpdf's JSON the trailer stands next to the objects, and a stream is stored under "stream"
    // where other objects have "value". Both are skipped here, so a type carried by a stream is
    // not counted.
    if (key.rfind("obj:", 0) != 0 || !object.contains("value")) continue;
    const auto& value = object.at("value");
    // The type is compared in full, so counting "/Page" does not include the "/Pages" nodes.
    if (value.is_object() && value.contains("/Type") && value.at("/Type") == type) ++count;
  }
  return count;
}

std::uint32_t FontOf(TgtPDDictionary& page) {
  auto& resources = Need(page.LookUpAs<TgtPDDictionary>("Resources"), "Resources");
  auto& fonts = Need(resources.LookUpAs<TgtPDDictionary>("Font"), "Font");
  // The number is read from the stored reference and not from the font's content. Two separate
  // copies of one font therefore give different results, which is what the sharing tests depend
  // on.
  return Need(fonts.LookupRefObj("F1"), "F1").ObjNumber();
}

// The three source pages use one font (inherited from the root, the last
// page three levels down); copied in one call they share one copy of it.
TEST(PageImport, PagesOfOneCallShareWhatTheyShareInTheSource) {
  auto target = LoadBytes(TreePdf("[1]").Build());
  auto source = LoadBytes(TreePdf("[11 12 [[13]]]").Build());
  // The three copies become target pages 2, 3 and 4. The page labelled 13 finds the font through
  // two more nodes than the others, and must still end at the same copy.
  target->InsertPages(1, *source, 1, 3);
  ASSERT_EQ(target->GetPageCount(), 4);
  const std::uint32_t shared = FontOf(Need(target->GetPageBaseObject(2), "copy of 11"));
  EXPECT_EQ(FontOf(Need(target->GetPageBaseObject(3), "copy of 12")), shared);
  EXPECT_EQ(FontOf(Need(target->GetPageBaseObject(4), "copy of 13")), shared);
  EXPECT_NE(shared, 2u);  // the target's own font

  const WrittenFile file = Inspect(Save(*target, "shared"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, (std::vector<int>{1, 11, 12, 13}));
  // Counting the font objects in the file complements the comparison of references: a second copy
  // that was written but not used by any page would raise the number to 3.
  EXPECT_EQ(CountOfType(file, "/Font"), 2);  // the target's own and one copy
  ExpectFlatTree(file, 4);
}

// Both pages of the linked source in one call: the GoTo links end at the
// listed copies, and no unlisted page copy is made.
TEST(PageImport, LinksWithinTheRangePointAtTheListedCopies) {
  auto source = LoadBytes(LinkedSource());
  auto target = LoadBytes(TreePdf("[7]").Build());
  target->InsertPages(0, *source, 1, 2);
  ASSERT_EQ(target->GetPageCount(), 3);
  TgtPDDictionary& first = Need(target->GetPageBaseObject(1), "copy of page 1");
  TgtPDDictionary& second = Need(target->GetPageBaseObject(2), "copy of page 2");
  // The path runs from the annotation to its action, then to the destination array, whose first
  // element is the reference to the page. Need names the link at which a broken path ends.
  const auto goToPage = [](TgtPDDictionary& page, std::size_t annot) {
    auto& annots = Need(page.LookUpAs<TgtPDArray>("Annots"), "Annots");
    auto& link = Need(As<TgtPDDictionary>(annots.Get(annot)), "link");
    auto& action = Need(link.LookUpAs<TgtPDDictionary>("A"), "A");
    return Need(Need(action.LookUpAs<TgtPDArray>("D"), "D").GetRefObj(0), "page").ObjNumber();
  };
  // Index 1 is used because the first annotation of page 1 has a direct Dest and no action. At
  // this point page 2 had not had its own turn, so its copy's number had to be settled when the
  // link was met.
  EXPECT_EQ(goToPage(first, 1), second.ObjNumber());
  EXPECT_EQ(goToPage(second, 0), first.ObjNumber());
  // The second page was reached through the link before its turn and still
  // got its inherited resources and its boxes.
  EXPECT_EQ(FontOf(second), FontOf(first));
  EXPECT_NE(second.LookupRefObj("MediaBox"), nullptr);
  // The source sets Rotate neither on the page nor on its node, so the import has to write the
  // entry even when there was nothing to inherit.
  EXPECT_NE(second.LookupRefObj("Rotate"), nullptr);

  const WrittenFile file = Inspect(Save(*target, "rangelinks"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, (std::vector<int>{1, 2, 7}));
  // The three are the two copies and the target's own page. An extra copy made by following a link
  // would be a fourth, even if the page tree did not list it.
  EXPECT_EQ(CountOfType(file, "/Page"), 3);
  ExpectFlatTree(file, 3);
}

// Two widgets of one text field (a parent field with two kids) on two
// pages, and a form asking viewers to build appearances. The widgets come
// with a copy of their field, which lists only the widgets of the pages
// imported.
std::string TwoPageFieldPdf() {
  test::PdfBuilder pdf;
  pdf.Add(1,
          "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [7 0 R] /NeedAppearances true "
          "/DA (/Helv 0 Tf 0 g) >> >>");
  pdf.Add(2,
          "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 400 400] "
          "/Resources << /Font << /F1 5 0 R >> >> >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Annots [8 0 R] >>");
  pdf.Add(4, "<< /Type /Page /Parent 2 0 R /Contents 10 0 R /Annots [9 0 R] >>");
  pdf.Add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.AddStream(6, "", "BT /F1 24 Tf 72 300 Td (P21) Tj ET");
  // No page lists the field in its annotations. It can be reached from a page only through the
  // Parent entry of a widget.
  pdf.Add(7, "<< /FT /Tx /T (name) /V (Ana) /Kids [8 0 R 9 0 R] >>");
  // Parent in a widget names its form field, while in a page it names the tree node. The import
  // must drop the latter and keep the former.
  pdf.Add(8,
          "<< /Type /Annot /Subtype /Widget /Rect [10 10 200 40] /Parent 7 0 R /P 3 0 R "
          "/F 4 >>");
  pdf.Add(9,
          "<< /Type /Annot /Subtype /Widget /Rect [10 10 200 40] /Parent 7 0 R /P 4 0 R "
          "/F 4 >>");
  pdf.AddStream(10, "", "BT /F1 24 Tf 72 300 Td (P22) Tj ET");
  return pdf.Build();
}

TEST(PageImport, FormWidgetsArriveWithACopyOfTheirField) {
  struct Case {
    const char* name;
    int firstPage;
    int pages;
  };
  // Both runs use the same source. In the second one the field's Kids still name the widget of
  // page 1, which is not imported and must not be dragged along.
  for (const Case& c : {Case{"both pages", 1, 2}, Case{"second page only", 2, 1}}) {
    SCOPED_TRACE(c.name);
    auto source = LoadBytes(TwoPageFieldPdf());
    auto target = LoadBytes(TreePdf("[1]").Build());
    target->InsertPages(1, *source, c.firstPage, c.pages);

    std::vector<std::uint32_t> widgets;
    std::uint32_t field = 0;
    // The copies follow the target's single page, so they are pages 2 and 3 in the first run and
    // page 2 alone in the second.
    for (int number = 2; number < 2 + c.pages; ++number) {
      TgtPDDictionary& page = Need(target->GetPageBaseObject(number), "copy");
      const auto& annots = Need(page.LookUpAs<TgtPDArray>("Annots"), "Annots");
      auto& widget = Need(As<TgtPDDictionary>(annots.Get(0)), "w");
      EXPECT_EQ(widget.LookUpName("Subtype"), "Widget");
      EXPECT_EQ(widget.LookupRefObj("P"), nullptr);
      const auto* parent = As<TgtPDIndirectRef>(widget.LookupRefObj("Parent"));
      ASSERT_NE(parent, nullptr);
      EXPECT_NE(parent->ObjNumber(), 7u);  // the copy, not the source's number
      // Zero means that no field has been seen yet, since a PDF object in use does not have that
      // number. From the second widget on, the parent must be the same copy, so two widgets do not
      // split their field in two.
      if (field != 0) {
        EXPECT_EQ(parent->ObjNumber(), field);
      }
      field = parent->ObjNumber();
      widgets.push_back(annots.GetRefObj(0)->ObjNumber());
    }
    const WrittenFile file = Inspect(Save(*target, "widgets"));
    EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
    const auto& root = file.Object(file.objects.at("trailer").at("value").at("/Root"));
    const auto& form = root.at("/AcroForm");
    EXPECT_EQ(form.at("/NeedAppearances"), true);
    // The DA entry comes along here because the field is copied with its widget, whereas a source
    // form without copied fields passes on NeedAppearances alone. The "u:" is qpdf's mark for a
    // text string.
    EXPECT_EQ(form.at("/DA"), "u:/Helv 0 Tf 0 g");
    ASSERT_EQ(form.at("/Fields").size(), 1u);
    const auto& copied = file.Object(form.at("/Fields").at(0));
    EXPECT_EQ(copied.at("/T"), "u:name");
    EXPECT_EQ(copied.at("/V"), "u:Ana");
    // The field had two kids in the source. After importing only page 2 it must list one, with no
    // leftover reference to the other widget.
    EXPECT_EQ(copied.at("/Kids").size(), widgets.size());
    // Each imported page's widget has that field as its parent, and is a kid of it.
    const auto& kids = file.RootPages().at("/Kids");
    // Kid 0 is the target's own page without a widget, so the loop starts at 1 and page i matches
    // kid i - 1 of the field.
    for (std::size_t i = 1; i < kids.size(); ++i) {
      const auto& annots = file.Object(kids.at(i)).at("/Annots");
      // The annotation array may be written inside the page or as an object of its own, so a
      // string is first resolved as a reference.
      const std::string widget = annots.is_string() ? file.Object(annots).at(0) : annots.at(0);
      EXPECT_EQ(file.Object(widget).at("/Parent"), form.at("/Fields").at(0));
      EXPECT_EQ(copied.at("/Kids").at(i - 1), widget);
    }
  }
}

// ------------------------------------------------------- encrypted source

class EncryptedSourceTest : public ::testing::TestWithParam<std::string> {};

// qpdf encrypts (and compresses) the source; the copies must carry the
// decrypted bytes and strings, re-encoded for the unencrypted target.
TEST_P(EncryptedSourceTest, CopiesArriveDecrypted) {
  const fs::path plain = TempPdf("plain");
  const fs::path locked = TempPdf("locked");
  {
    // The inner block closes the stream, so the file is complete on disk before qpdf opens it.
    // Binary mode keeps line ends unchanged, which the byte offsets in a PDF depend on.
    std::ofstream out(plain, std::ios::binary);
    out << TreePdf(
               "[11 [12 {/Annots [<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] "
               "/Contents (Secret note) >>]}]]")
               .Build();
  }
  // RC4 is what the handler reads most often; qpdf writes it only when asked.
  const auto made =
      RunCommand("qpdf --allow-weak-crypto --encrypt user owner " + GetParam() + " -- " +
                 ShellQuote(plain.string()) + " " + ShellQuote(locked.string()) + " 2>&1");
  // The parameter goes into the command unquoted on purpose, so "128 --use-aes=n" reaches qpdf as
  // a key length and a separate option. Should qpdf refuse, the captured error text is shown here.
  ASSERT_EQ(made.exitCode, 0) << made.output;

  TgtPDDocument source;
  // The password is set before loading because the document is decrypted with it when it is read.
  source.SetPassword("user");
  source.LoadDocument(locked);
  // If the source were not encrypted, the checks below would pass without testing any decryption.
  ASSERT_TRUE(source.GetIsEncrypted());
  auto target = LoadBytes(TreePdf("[1]").Build());
  target->InsertPages(0, source, 2, 1);

  const fs::path path = Save(*target, "encrypted");
  const WrittenFile file = Inspect(path);
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, (std::vector<int>{12, 1}));
  const auto& page = file.Object(file.RootPages().at("/Kids").at(0).get<std::string>());
  auto annot = page.at("/Annots").at(0);
  // qpdf shows the annotation as a reference string if it was written as a separate object, and as
  // a dictionary if it stayed inside the page. Both forms are accepted.
  if (annot.is_string()) annot = file.Object(annot.get<std::string>());
  // Strings are encrypted separately from streams, so the readable page text does not yet prove
  // that this note was decrypted too.
  EXPECT_EQ(annot.at("/Contents"), "u:Secret note");
}

// The values cover a 40-bit key and a 128-bit key without and with AES, so each takes the copies
// through a different kind of encryption.
INSTANTIATE_TEST_SUITE_P(Levels, EncryptedSourceTest,
                         ::testing::Values("40", "128 --use-aes=n", "128 --use-aes=y"),
                         [](const auto& info) {
                           // Googletest accepts only letters, digits and underscores in a
                           // parameter name, so "128 --use-aes=n" becomes "128___use_aes_n".
                           std::string name = info.param;
                           for (char& c : name) {
                             // The cast is needed because passing a negative char to isalnum is
                             // undefined behaviour.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace rotulix::pdf::pagetest
