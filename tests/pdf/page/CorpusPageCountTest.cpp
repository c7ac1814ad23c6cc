// Page counts of the real-world corpus files: ours against qpdf's, before
// and after a save that writes the page tree back.
#include "pdf/page/PDPageTree.h"
#include "pdf/page/PDCatalog.h"
#include "tests/pdf/page/PageTreeFixtures.h"
#include "tests/support/Corpus.h"

namespace rotulix::pdf::pagetest {
namespace {

// 005 is encrypted; 017 is damaged so badly that readers disagree on its
// page count.
std::vector<fs::path> CorpusFiles() { return test::CorpusFiles({"005-", "017-"}); }

int QpdfPageCount(const fs::path& path) {
  const auto result = RunCommand("qpdf --show-npages " + ShellQuote(path.string()) + " 2>/dev/null");
  return result.output.empty() ? -1 : std::atoi(result.output.c_str());
}

// Text of every page, one string per page, as pdftotext sees it.
std::vector<std::string> PageTexts(const fs::path& path) {
  const auto text = RunCommand("pdftotext -q " + ShellQuote(path.string()) + " - 2>/dev/null");
  std::vector<std::string> pages;
  std::istringstream in(text.output);
  std::string page;
  while (std::getline(in, page, '\f')) pages.push_back(page);
  return pages;
}

TEST(CorpusPageCount, MatchesQpdfBeforeAndAfterSave) {
  const auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "corpus not found";
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const int expected = QpdfPageCount(path);
    ASSERT_GT(expected, 0);
    TgtPDDocument doc;
    doc.LoadDocument(path);
    EXPECT_EQ(doc.GetPageCount(), expected);
    EXPECT_EQ(doc.GetCatalog()->GetPageTree()->GetPageListCount(), expected);
    for (int n = 1; n <= expected; ++n) EXPECT_NE(doc.GetPage(n), nullptr) << n;

    const fs::path saved = TempPdf(path.stem().string().substr(0, 3));
    doc.SaveDocument(saved, TgtPDSaveFlags{});
    EXPECT_EQ(QpdfPageCount(saved), expected);
    EXPECT_EQ(PageTexts(saved), PageTexts(path));
    fs::remove(saved);
  }
}

}  // namespace
}  // namespace rotulix::pdf::pagetest
