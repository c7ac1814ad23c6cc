// Structural changes of the page tree: create, delete, move; checked in the
// page list, in "Count", and in the written file.
#include <fstream>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/page/PDCatalog.h"
#include "pdf/page/PDPageTree.h"
#include "tests/pdf/page/PageTreeFixtures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf::pagetest {
namespace {

// Four pages spread over nodes, so edits also flatten.
constexpr const char* kFourPages = "[1 [2 [3]] 4]";

// A page number as part of a test name ("Minus1" for -1).
std::string CaseNumber(int value) {
  // googletest accepts only letters, digits and underscores in the name of a parameterized case,
  // so a minus sign has to be spelled out.
  return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
}

// The written file holds exactly these pages, in this order (0: a page
// without text), as a flat valid tree.
void ExpectWritten(TgtPDDocument& doc, const std::vector<int>& order, const std::string& tag) {
  // Inspect runs qpdf and pdftotext on the saved file, so the checks below don't depend on the
  // library reading its own output.
  const WrittenFile file = Inspect(Save(doc, tag));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  ExpectFlatTree(file, order.size());
  EXPECT_EQ(file.pages.size(), order.size());
  if (!order.empty()) {
    // textLabels holds 0 for a page whose text has no "P". A page made by CreatePage is therefore
    // expected as 0 here, just as Labels gives 0 for its missing /TestLabel.
    EXPECT_EQ(file.textLabels, order);
  }
}

struct MoveCase {
  // The target is a position in the list with the moved page already taken out, and 0 is the
  // front. Moving page 1 after 3 leaves 2 3 4 and puts 1 behind the third of them: 2 3 4 1, not 2
  // 3 1 4.
  int moveToAfterPage;
  int pageToMove;
  std::vector<int> order;
};

class MovePageTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MovePageTest, ReordersListAndWrittenKids) {
  const MoveCase& c = GetParam();
  auto doc = LoadBytes(TreePdf(kFourPages).Build());
  doc->MovePage(c.moveToAfterPage, c.pageToMove);
  // Holds for the refused moves too: a call with a number out of range must neither lose nor
  // duplicate a page.
  EXPECT_EQ(doc->GetPageCount(), 4);
  EXPECT_EQ(Labels(*doc, 4), c.order);
  // The tag can be the same in each case because TempPdf also puts the name of the running test,
  // with its parameter suffix, into the file name.
  ExpectWritten(*doc, c.order, "move");
}

// With page 2 taken out, "after 2" is behind 3, so {2, 2} gives 1 3 2 4 and is not a no-op, while
// {1, 2} puts the page back where it was. A target of 4, the page count, is still accepted
// although only three pages remain once the moved one is out; it means the end. 5 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovePageTest,
    ::testing::Values(MoveCase{0, 3, {3, 1, 2, 4}}, MoveCase{3, 1, {2, 3, 4, 1}},
                      MoveCase{4, 1, {2, 3, 4, 1}}, MoveCase{1, 4, {1, 4, 2, 3}},
                      MoveCase{2, 2, {1, 3, 2, 4}}, MoveCase{1, 2, {1, 2, 3, 4}},
                      MoveCase{0, 1, {1, 2, 3, 4}},
                      // Out of range: nothing moves.
                      MoveCase{5, 1, {1, 2, 3, 4}}, MoveCase{-1, 1, {1, 2, 3, 4}},
                      MoveCase{0, 0, {1, 2, 3, 4}}, MoveCase{0, 5, {1, 2, 3, 4}}),
    [](const auto& info) {
      return "After" + CaseNumber(info.param.moveToAfterPage) + "Move" +
             CaseNumber(info.param.pageToMove);
    });

// first and last are page numbers counted from 1, both included. A range that doesn't lie wholly
// within the document deletes nothing and is not clamped: {2, 5} on four pages leaves all four.
struct DeleteCase {
  int first;
  int last;
  std::vector<int> order;
};

class DeletePagesTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeletePagesTest, RemovesRangeAndLowersCount) {
  const DeleteCase& c = GetParam();
  auto doc = LoadBytes(TreePdf(kFourPages).Build());
  // Collected before the deletion, because page numbers shift afterwards. The dictionaries of
  // deleted pages are read again below, so they have to outlive their removal from the tree for as
  // long as the document exists.
  std::vector<TgtPDDictionary*> dicts;
  for (int n = 1; n <= 4; ++n) dicts.push_back(doc->GetPageBaseObject(n));

  doc->DeletePages(c.first, c.last);
  const int left = static_cast<int>(c.order.size());
  EXPECT_EQ(doc->GetPageCount(), left);
  EXPECT_EQ(Labels(*doc, left), c.order);
  // The number just past the end must give no page, which shows that the list shrank and holds no
  // stale entry. Where nothing was deleted this asks for page 5.
  EXPECT_EQ(doc->GetPage(left + 1), nullptr);
  // Deleted pages lose "Parent"; the others keep it.
  for (int n = 1; n <= 4; ++n) {
    // Labels equal the original page numbers in kFourPages, so a label absent from the expected
    // order is a deleted page. For {2, 3} the order is 1 4, and dicts[1] and dicts[2] must have
    // lost their "Parent".
    const bool deleted = std::find(c.order.begin(), c.order.end(), n) == c.order.end();
    EXPECT_EQ(dicts[n - 1]->LookupRefObj("Parent") == nullptr, deleted) << n;
  }
  if (c.order.empty()) {
    // A document left without pages is never written.
    EXPECT_THROW(Save(*doc, "delete"), ExNoPages);
  } else {
    ExpectWritten(*doc, c.order, "delete");
  }
}

// {1, 4} empties the document and takes the ExNoPages branch. {3, 2} is a reversed range, and the
// last three cases reach outside pages 1 to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeletePagesTest,
    ::testing::Values(DeleteCase{2, 3, {1, 4}}, DeleteCase{1, 1, {2, 3, 4}},
                      DeleteCase{4, 4, {1, 2, 3}}, DeleteCase{1, 4, {}},
                      // Nothing deleted.
                      DeleteCase{3, 2, {1, 2, 3, 4}}, DeleteCase{0, 2, {1, 2, 3, 4}},
                      DeleteCase{2, 5, {1, 2, 3, 4}}, DeleteCase{-3, -1, {1, 2, 3, 4}}),
    [](const auto& info) {
      return "From" + CaseNumber(info.param.first) + "To" + CaseNumber(info.param.last);
    });

TEST(PageTreeEdit, DeletePageOneAtATime) {
  struct Case {
    int page;
    std::vector<int> order;
  };
  // Each round loads a fresh document, so the page number refers to the original four pages and
  // not to what an earlier round left.
  for (const Case& c : {Case{1, {2, 3, 4}}, Case{4, {1, 2, 3}}, Case{2, {1, 3, 4}},
                        Case{0, {1, 2, 3, 4}}, Case{5, {1, 2, 3, 4}}, Case{-1, {1, 2, 3, 4}}}) {
    SCOPED_TRACE(c.page);
    auto doc = LoadBytes(TreePdf(kFourPages).Build());
    doc->DeletePage(c.page);
    const int left = static_cast<int>(c.order.size());
    EXPECT_EQ(doc->GetPageCount(), left);
    EXPECT_EQ(Labels(*doc, left), c.order);
    // The rounds share one test name, so the tag has to tell their files apart. Adding 10 keeps
    // the number positive: pages -1 to 5 become 9 to 15.
    ExpectWritten(*doc, c.order, "deleteone" + std::to_string(c.page + 10));
  }
}

struct CreateCase {
  // Despite its name this is the number the new page receives, not the page it follows: 1 puts it
  // first, and 3 gives 1 2 0 3 4. Valid values run from 1 to the page count plus one.
  int afterPage;
  std::vector<int> order;  // 0 marks the new page; empty: no page created
};

class CreatePageTest : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreatePageTest, InsertsNewPageWithItsOwnMediaBox) {
  const CreateCase& c = GetParam();
  auto doc = LoadBytes(TreePdf(kFourPages).Build());
  TgtPDPage* page = doc->CreatePage(c.afterPage, TgtPDRect(0, 0, 300, 500));
  // A refused position returns null and must leave the list as it was.
  if (c.order.empty()) {
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(doc->GetPageCount(), 4);
    EXPECT_EQ(Labels(*doc, 4), (std::vector<int>{1, 2, 3, 4}));
    return;
  }
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(doc->GetPageCount(), 5);
  EXPECT_EQ(doc->GetPage(c.afterPage), page);
  EXPECT_EQ(page->GetPageNum(), c.afterPage);
  EXPECT_EQ(Labels(*doc, 5), c.order);
  TgtPDDictionary* dict = page->GetPageDict();
  EXPECT_TRUE(dict->IsDict("Page"));
  // "Kids" refers to pages by reference, so the new dictionary must be an indirect object, and the
  // document's object table must return this same dictionary under its number.
  EXPECT_FALSE(dict->IsDirect());
  EXPECT_EQ(doc->GetBaseDoc()->GetObject(dict->ObjNumber()), dict);
  // TreePdf gives the root a MediaBox of 400 by 400, so a page that merely inherited its box would
  // show those sizes and not 300 by 500.
  EXPECT_FALSE(page->IsInheritedMediaBox());
  EXPECT_EQ(page->GetMediaBox()->Width(), 300);
  EXPECT_EQ(page->GetMediaBox()->Height(), 500);

  const WrittenFile file = Inspect(Save(*doc, "create"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  ExpectFlatTree(file, 5);
  EXPECT_EQ(file.textLabels, c.order);
  // The written tree is flat, so page number n is Kids entry n - 1; for afterPage 3 this reads
  // entry 2. The reference points into file, which must stay alive while it is used.
  const auto& written =
      file.Object(file.RootPages().at("/Kids").at(c.afterPage - 1).get<std::string>());
  EXPECT_EQ(written.at("/MediaBox"), nlohmann::json::parse("[0, 0, 300, 500]"));
}

// On four pages 5 is the last valid number and appends; 6 would leave a gap and is refused, as are
// 0 and -1.
INSTANTIATE_TEST_SUITE_P(Cases, CreatePageTest,
                         ::testing::Values(CreateCase{1, {0, 1, 2, 3, 4}},
                                           CreateCase{3, {1, 2, 0, 3, 4}},
                                           CreateCase{5, {1, 2, 3, 4, 0}}, CreateCase{0, {}},
                                           CreateCase{-1, {}}, CreateCase{6, {}}),
                         [](const auto& info) { return "At" + CaseNumber(info.param.afterPage); });

TEST(PageTreeEdit, ACountThatPromisesMorePagesGivesNoRoomBeyondThem) {
  // "Count" says 6, the tree holds 4: page number 5 is the last one can add.
  auto doc = LoadBytes(TreePdf(kFourPages, 6).Build());
  // 7 would be the append position if the declared count of 6 were believed. The refusal must not
  // disturb the document, since the next call appends to it.
  EXPECT_EQ(doc->CreatePage(7, TgtPDRect(0, 0, 100, 100)), nullptr);
  TgtPDPage* page = doc->CreatePage(5, TgtPDRect(0, 0, 100, 100));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(doc->GetPageCount(), 5);
  EXPECT_EQ(doc->GetPage(5), page);
  ExpectWritten(*doc, {1, 2, 3, 4, 0}, "beyond");
}

TEST(PageTreeEdit, EditsCombineAndSurviveReload) {
  // Each step uses the page numbers left by the step before it, so changing or reordering one call
  // changes what the later ones hit. The list starts as 1 to 7.
  auto doc = LoadBytes(TreePdf("[1 [2 3] [4 [5 6]] 7]").Build());
  doc->DeletePages(2, 3);                         // 1 4 5 6 7
  doc->MovePage(0, 5);                            // 7 1 4 5 6
  doc->CreatePage(3, TgtPDRect(0, 0, 200, 200));  // 7 1 0 4 5 6
  doc->DeletePage(6);                             // 7 1 0 4 5
  doc->MovePage(5, 1);                            // 1 0 4 5 7
  const std::vector<int> order = {1, 0, 4, 5, 7};
  EXPECT_EQ(doc->GetPageCount(), 5);
  EXPECT_EQ(Labels(*doc, 5), order);
  const fs::path saved = Save(*doc, "combined");
  const WrittenFile file = Inspect(saved);
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, order);
  ExpectFlatTree(file, 5);

  // A second document reads the file from disk, so the order is confirmed through the library's
  // own reader as well as by pdftotext.
  TgtPDDocument again;
  again.LoadDocument(saved);
  EXPECT_EQ(again.GetPageCount(), 5);
  EXPECT_EQ(Labels(again, 5), order);
}

}  // namespace
}  // namespace rotulix::pdf::pagetest

namespace rotulix::pdf::pagetest {
namespace {

// An incremental save appends only what changed: the flattened root, the
// pages whose "Parent" moved, the new page, and the pages promoted from
// inline dictionaries must all be among it.
TEST(PageTreeEdit, EditsSurviveIncrementalSave) {
  // The tree is written by hand because TreePdf makes each page an indirect object, and this test
  // needs an inline one. Page 1 hangs from root 3, page 2 from node 4, and page 3 and the inline
  // page 4 from node 5 below it. Node 4 rotates pages 2, 3 and 4 by 90.
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 3 0 R >>");
  pdf.Add(2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Add(3,
          "<< /Type /Pages /Kids [11 0 R 4 0 R] /Count 4 /MediaBox [0 0 300 300] "
          "/Resources << /Font << /F1 2 0 R >> >> >>");
  pdf.Add(4, "<< /Type /Pages /Parent 3 0 R /Kids [12 0 R 5 0 R] /Count 3 /Rotate 90 >>");
  pdf.Add(5,
          "<< /Type /Pages /Parent 4 0 R /Count 2 /Kids [13 0 R "
          "<< /Type /Page /Parent 5 0 R /Contents 54 0 R /TestLabel 4 >>] >>");
  // Label 4 gets only its content stream here, since its page dictionary sits inside the Kids of
  // node 5. Pages 11 to 13 have no "Parent" entry, so the flat-tree check passes only if the save
  // writes one for those that remain.
  for (int label : {1, 2, 3, 4}) {
    if (label < 4) {
      pdf.Add(10 + label, "<< /Type /Page /Contents " + std::to_string(50 + label) +
                              " 0 R /TestLabel " + std::to_string(label) + " >>");
    }
    pdf.AddStream(50 + label, "", "BT /F1 24 Tf 72 200 Td (P" + std::to_string(label) + ") Tj ET");
  }
  const std::string original = pdf.Build();
  auto doc = LoadBytes(original);
  ASSERT_EQ(Labels(*doc, 4), (std::vector<int>{1, 2, 3, 4}));
  doc->MovePage(0, 4);                            // 4 1 2 3
  doc->CreatePage(2, TgtPDRect(0, 0, 100, 100));  // 4 0 1 2 3
  doc->DeletePage(4);                             // 4 0 1 3

  TgtPDSaveFlags flags;
  flags.Incremental = true;
  flags.Full = false;
  const fs::path path = TempPdf("incremental");
  doc->SaveDocument(path, flags);

  const std::string written = test::ReadFile(path);
  // An unchanged copy of the file would pass the prefix check below; growth shows that something
  // was appended.
  ASSERT_GT(written.size(), original.size());
  EXPECT_EQ(written.compare(0, original.size(), original), 0) << "the original bytes stay";

  const WrittenFile file = Inspect(path);
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  EXPECT_EQ(file.textLabels, (std::vector<int>{4, 0, 1, 3}));
  ExpectFlatTree(file, 4);
  // Pages moved out of the rotated node keep their rotation.
  for (std::size_t i : {0u, 3u}) {
    // Kids entries 0 and 3 are labels 4 and 3, which inherited the rotation from node 4. That node
    // is no longer above them in the flat tree, so /Rotate must now stand on the pages themselves.
    // Entry 1 is the new page and entry 2 came straight from the root.
    const auto& page = file.Object(file.RootPages().at("/Kids").at(i).get<std::string>());
    EXPECT_EQ(page.at("/Rotate"), 90) << i;
  }
}

}  // namespace
}  // namespace rotulix::pdf::pagetest
