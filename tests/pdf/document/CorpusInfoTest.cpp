// rotulix-cli info over the corpus: a line for every page with its size and
// rotation, and fonts that pdffonts also finds on that page.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "tests/support/CliRun.h"
#include "tests/support/Corpus.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/RunCommand.h"

namespace rotulix::pdf {
namespace {

namespace fs = std::filesystem;

// Compared with the file name alone, so the corpus may lie in any directory.
const char* const kProtected = "005-libreoffice-writer-password--libreoffice-writer-password.pdf";

class CorpusInfoTest : public ::testing::TestWithParam<fs::path> {};
// An empty corpus yields no tests for this suite, which gtest would otherwise report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusInfoTest);

// The font names pdffonts reports for one page.
std::set<std::string> PopplerFonts(const fs::path& file, const std::string& password, int page) {
  // The same number as first and last page limits the report to that page.
  const auto result = test::RunCommand(
      "pdffonts " + test::PasswordOption("-upw ", password) + "-f " + std::to_string(page) +
      " -l " + std::to_string(page) + " " + test::ShellQuote(file.string()) + " 2>/dev/null");
  std::set<std::string> names;
  std::istringstream lines(result.output);
  std::string line;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2) continue;  // heading and rule
    std::istringstream words(line);
    std::string name;
    if (words >> name) names.insert(name);
  }
  return names;
}

TEST_P(CorpusInfoTest, ListsEveryPageWithItsFonts) {
  const fs::path& input = GetParam();
  const std::string password = input.filename() == kProtected ? "openpassword" : "";
  // The protected file's password comes in the environment.
  const auto info =
      test::RunCommand((password.empty() ? "" : "ROTULIX_PDF_PASSWORD=" + password + " ") +
                       test::ShellQuote(test::CliProgram().string()) + " info " +
                       test::ShellQuote(input.string()) + " 2>&1");
  ASSERT_EQ(info.exitCode, 0) << info.output;
  const std::regex pageLine(R"(^Page (\d+): ([\d.]+) x ([\d.]+) pt, rotation (-?\d+)$)");
  const std::regex fontLine(R"(^  Font [^:]+: (.+) \(([^,]+), (embedded|not embedded)\)$)");
  std::istringstream lines(info.output);
  std::string line;
  int pages = 0;
  std::set<std::string> poppler;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (std::regex_match(line, m, pageLine)) {
      EXPECT_EQ(std::stoi(m[1]), ++pages);
      poppler = PopplerFonts(input, password, pages);
    } else if (std::regex_match(line, m, fontLine)) {
      EXPECT_TRUE(poppler.count(m[1]) || m[1] == "(no name)") << line << " on page " << pages;
    }
  }
  EXPECT_EQ(pages, test::QpdfPageCount(input.string(), password));
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusInfoTest, ::testing::ValuesIn(test::CorpusFiles({"017-"})),
                         [](const auto& info) { return test::CorpusTestName(info.param); });

// The corpus's damaged file has lost its catalog's page tree: info refuses
// it, after saying what reading mended before it gave up.
TEST(CorpusInfoDamagedTest, SaysWhatWasMendedBeforeItRefuses) {
  const fs::path input = test::CorpusFile("017-unreadable-meta-data--unreadablemetadata.pdf");
  if (input.empty() || !fs::exists(input)) GTEST_SKIP() << "no corpus";
  const auto info = test::RunCommand(test::ShellQuote(test::CliProgram().string()) + " info " +
                                     test::ShellQuote(input.string()) + " 2>&1");
  EXPECT_NE(info.exitCode, 0);
  EXPECT_EQ(info.output.find("Mended:      cross-reference data damaged; rebuilt by scanning "
                             "the file [xref-rebuilt"),
            0u)
      << info.output;
  EXPECT_NE(
      info.output.find("\nrotulix-cli info: " + input.string() + ": No Page Entry in Catalog\n"),
      std::string::npos)
      << info.output;
}

}  // namespace
}  // namespace rotulix::pdf
