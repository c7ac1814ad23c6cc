// Every real-world file of the shared corpus opens, is written back, and the
// copy passes qpdf's check with the same page count and text as the original.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/Corpus.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

namespace fs = std::filesystem;

// Compared with input.filename() below, so it has to stay a bare file name without a directory.
const char* const kProtected = "005-libreoffice-writer-password--libreoffice-writer-password.pdf";
const char* const kDamaged = "017-unreadable-meta-data--unreadablemetadata.pdf";
const char* const kPassword = "openpassword";

std::vector<fs::path> CorpusFiles() {
  // The prefix is that of kDamaged, which CorpusDamagedTest loads on its own terms.
  return test::CorpusFiles({"017-"});
}

class CorpusRoundTripTest : public ::testing::TestWithParam<fs::path> {};
// Without the corpus there is nothing to instantiate; the suite is then empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusRoundTripTest);

TEST_P(CorpusRoundTripTest, ResavedCopyKeepsPagesAndText) {
  const fs::path& input = GetParam();
  // The same password opens the input and the copy in each qpdf and text call, so a save that
  // dropped or changed the protection password would show up here.
  const std::string password = input.filename() == kProtected ? kPassword : "";
  for (const bool incremental : {false, true}) {
    SCOPED_TRACE(incremental ? "incremental update" : "full save");
    // Directory and document are new in each round, so the incremental save starts from the input
    // and not from the state the full save left behind.
    test::TempDir dir;
    const fs::path output = dir.Path() / "resaved.pdf";
    TgtPDDocument doc;
    doc.SetPassword(password);
    doc.LoadDocument(input);
    // Taken before saving, so that the loader's own count can be held against qpdf's count of the
    // input, apart from what the writer does.
    const int pages = doc.GetPageCount();
    TgtPDSaveFlags flags;
    flags.Incremental = incremental;
    doc.SaveDocument(output, flags);
    EXPECT_TRUE(test::QpdfAccepts(output.string(), password));
    EXPECT_EQ(test::QpdfPageCount(output.string(), password),
              test::QpdfPageCount(input.string(), password));
    EXPECT_EQ(pages, test::QpdfPageCount(input.string(), password));
    EXPECT_EQ(test::TextOf(output.string(), password), test::TextOf(input.string(), password));
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRoundTripTest, ::testing::ValuesIn(CorpusFiles()),
                         [](const auto& info) { return test::CorpusTestName(info.param); });

TEST(CorpusProtectedTest, NeedsItsPassword) {
  const fs::path input = test::CorpusFile(kProtected);
  if (input.empty() || !fs::exists(input)) GTEST_SKIP();
  // No password and a wrong one must be told apart by their messages, hence try and catch rather
  // than EXPECT_THROW.
  for (const std::string wrong : {"", "wrong"}) {
    TgtPDDocument doc;
    doc.SetPassword(wrong);
    try {
      doc.LoadDocument(input);
      ADD_FAILURE() << "opened with \"" << wrong << "\"";
    } catch (const ExPDFError& e) {
      EXPECT_STREQ(e.what(), wrong.empty() ? "Encrypted PDF: Password required for loading"
                                           : "Encrypted PDF: wrong password");
    }
  }
}

TEST(CorpusDamagedTest, BadlyDamagedFileIsReadAsFarAsPossibleOrRefusedCleanly) {
  const fs::path input = test::CorpusFile(kDamaged);
  if (input.empty() || !fs::exists(input)) GTEST_SKIP();
  test::TempDir dir;
  // Two outcomes pass: a load, even with zero pages, whose copy qpdf accepts, or an ExPDFError
  // that carries a message. Another type of exception escapes the handler and fails the test.
  try {
    TgtPDDocument doc;
    doc.LoadDocument(input);
    EXPECT_GE(doc.GetPageCount(), 0);
    const fs::path output = dir.Path() / "resaved.pdf";
    doc.SaveDocument(output, TgtPDSaveFlags{});
    EXPECT_TRUE(test::QpdfAccepts(output.string()));
  } catch (const ExPDFError& e) {
    EXPECT_FALSE(std::string(e.what()).empty());
  }
}

}  // namespace
}  // namespace rotulix::pdf
