// Every page of every real-world corpus file appended to a small document:
// the written file has all pages, and each copy reads as its original.
#include "pdf/page/PDCatalog.h"
#include "pdf/page/PDPageTree.h"
#include "tests/pdf/page/PageTreeFixtures.h"
#include "tests/support/Corpus.h"
#include "tests/support/OutsideJudges.h"

namespace rotulix::pdf::pagetest {
namespace {

// 005 is encrypted; 017 is damaged so badly that readers disagree on its
// page count.
std::vector<fs::path> CorpusFiles() {
  return test::CorpusFiles({"005-", "017-"});
}

TEST(CorpusPageImport, AppendedPagesReadAsTheirOriginals) {
  const auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP();
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    TgtPDDocument source;
    source.LoadDocument(path);
    const int pages = source.GetPageCount();
    ASSERT_GT(pages, 0);
    auto target = LoadBytes(TreePdf("[1]").Build());
    target->AppendPages(source, 1, pages);
    ASSERT_EQ(target->GetPageCount(), pages + 1);

    // The source is still loaded while the target is written.
    const fs::path saved = TempPdf(path.stem().string().substr(0, 3));
    target->SaveDocument(saved, TgtPDSaveFlags{});
    const WrittenFile file = Inspect(saved);
    EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
    ExpectFlatTree(file, static_cast<std::size_t>(pages) + 1);
    std::vector<std::string> copies = test::PageTexts(saved.string());
    ASSERT_FALSE(copies.empty());
    copies.erase(copies.begin());  // the target's own page
    EXPECT_EQ(copies, test::PageTexts(path.string()));
  }
}

}  // namespace
}  // namespace rotulix::pdf::pagetest
