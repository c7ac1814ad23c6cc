// Page counts of the real-world corpus files: ours against qpdf's, before
// and after a save that writes the page tree back.
#include "pdf/page/PDPageTree.h"
#include "pdf/page/PDCatalog.h"
#include "tests/pdf/page/PageTreeFixtures.h"
#include "tests/support/Corpus.h"
#include "tests/support/OutsideJudges.h"

namespace rotulix::pdf::pagetest {
namespace {

// 005 is encrypted; 017 is damaged so badly that readers disagree on its
// page count.
std::vector<fs::path> CorpusFiles() { return test::CorpusFiles({"005-", "017-"}); }

TEST(CorpusPageCount, MatchesQpdfBeforeAndAfterSave) {
  const auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP();
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const int expected = test::QpdfPageCount(path.string());
    ASSERT_GT(expected, 0);
    TgtPDDocument doc;
    doc.LoadDocument(path);
    EXPECT_EQ(doc.GetPageCount(), expected);
    EXPECT_EQ(doc.GetCatalog()->GetPageTree()->GetPageListCount(), expected);
    for (int n = 1; n <= expected; ++n) EXPECT_NE(doc.GetPage(n), nullptr) << n;

    const fs::path saved = TempPdf(path.stem().string().substr(0, 3));
    doc.SaveDocument(saved, TgtPDSaveFlags{});
    EXPECT_EQ(test::QpdfPageCount(saved.string()), expected);
    EXPECT_EQ(test::PageTexts(saved.string()), test::PageTexts(path.string()));
    fs::remove(saved);
  }
}

}  // namespace
}  // namespace rotulix::pdf::pagetest
