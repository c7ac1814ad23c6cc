// rotulix-cli resave where it could leave damage behind: an update of a
// repaired file (the guard against signals is tested with the platform).
#include <gtest/gtest.h>

#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

namespace fs = std::filesystem;
using test::ShellQuote;

TEST(CliResaveSafetyTest, IncrementalUpdateOfARepairedFileIsWrittenWhole) {
  test::TempDir dir;
  std::string bytes = test::MarkedDocument(2).Build();
  const std::size_t at = bytes.rfind("startxref\n") + 10;
  bytes.replace(at, bytes.find('\n', at) - at, "17");  // needs repair
  const auto input = dir.Write("damaged.pdf", bytes);
  const auto output = dir.Path() / "out.pdf";
  const auto result = test::CliInEnglish(
      "resave " + ShellQuote(input.string()) + " " + ShellQuote(output.string()) + " --incremental",
      dir);
  ASSERT_EQ(result.exitCode, 3);
  EXPECT_NE(result.err.find("full save"), std::string::npos);
  const std::string written = test::ReadFile(output);
  // Not the damaged bytes with an update after them, but a whole new file
  // that needs no repair (qpdf --check fails on warnings too).
  EXPECT_NE(written.compare(0, bytes.size(), bytes), 0);
  EXPECT_TRUE(test::QpdfAccepts(output.string()));
  EXPECT_EQ(test::QpdfPageCount(output.string()), 2);
  const auto texts = test::PageTexts(output.string());
  ASSERT_GE(texts.size(), 2u);
  EXPECT_NE(texts[0].find(test::PageText(1)), std::string::npos);
  EXPECT_NE(texts[1].find(test::PageText(2)), std::string::npos);
}

}  // namespace
}  // namespace rotulix::pdf
