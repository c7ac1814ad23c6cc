// What the verbs write is always a sound file: a damaged ID is replaced, a
// document without pages is refused with that reason and nothing is
// written, and a file that cannot be written is named with the system's
// reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::Cli;
using test::ShellQuote;

TEST(WrittenFilesAreSoundTest, ADamagedIdIsReplacedByAFreshOne) {
  test::TempDir dir;
  test::PdfBuilder pdf = test::MarkedDocument(1);
  pdf.SetTrailerExtra("/ID [<zz11gg> <4142>]");
  const auto input = dir.Write("id.pdf", pdf.Build());
  const std::string out = (dir.Path() / "out.pdf").string();
  const auto resaved = Cli("resave " + ShellQuote(input.string()) + " " + ShellQuote(out), dir);
  ASSERT_EQ(resaved.exitCode, 3) << resaved.err;
  EXPECT_TRUE(test::QpdfAccepts(out));
  const std::string trailer =
      test::RunCommand("qpdf --show-object=trailer " + ShellQuote(out)).output;
  EXPECT_EQ(trailer.find("zz"), std::string::npos) << trailer;
  const auto [permanent, instance] = test::TrailerID(out);
  EXPECT_EQ(permanent.size(), 32u) << trailer;
  EXPECT_EQ(instance.size(), 32u) << trailer;
}

// No copy and no merge is ever written empty; resave writes a document
// without pages back as it is, as qpdf and mutool do.
TEST(WrittenFilesAreSoundTest, ADocumentWithoutPagesIsNeverLabelledNorMerged) {
  test::TempDir dir;
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
  const auto empty = dir.Write("empty.pdf", pdf.Build());
  const auto logo = dir.Write("logo.jpg", test::EncodeJpeg(test::GradientBitmap(20, 10)));
  const std::string out = (dir.Path() / "out.pdf").string();
  const std::string in = ShellQuote(empty.string());
  const std::string verbs[] = {
      "stamp " + in + " --out " + ShellQuote(out) +
          " --aluno Ana --turma 9A --disciplina Artes --logo " + ShellQuote(logo.string()),
      "merge --out " + ShellQuote(out) + " " + in + " " + in,
  };
  for (const std::string& verb : verbs) {
    SCOPED_TRACE(verb.substr(0, verb.find(' ')));
    const auto run = Cli(verb, dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the PDF has no pages"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(test::FileNamesIn(dir.Path()).size(), 3u) << "no temporary file stays";
  }
  const auto resaved = Cli("resave " + in + " " + ShellQuote(out), dir);
  EXPECT_EQ(resaved.exitCode, 0) << resaved.err;
  EXPECT_TRUE(test::QpdfAccepts(out));
  EXPECT_EQ(test::QpdfPageCount(out), 0);
}

TEST(WrittenFilesAreSoundTest, AFailedWriteNamesThePathAndTheReason) {
  test::TempDir dir;
  const auto input = dir.Write("in.pdf", test::MarkedDocument(1).Build());
  const auto readOnly = dir.Path() / "read-only";
  std::filesystem::create_directory(readOnly);
  // The owner may list and enter the directory but not create a file in it, so the failure comes
  // from the directory, not from an existing output.
  std::filesystem::permissions(
      readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  struct Case {
    std::filesystem::path out;
    const char* reason;
  };
  // The "missing" directory is never created, so the first path fails for any user.
  const Case cases[] = {{dir.Path() / "missing" / "out.pdf", "No such file or directory"},
                        {readOnly / "out.pdf", "Permission denied"}};
  for (const Case& c : cases) {
    // Only the permission case is skipped for root; the missing directory is still tested.
    if (::geteuid() == 0 && std::string(c.reason) == "Permission denied")
      continue;  // root writes anyway
    const auto run =
        Cli("resave " + ShellQuote(input.string()) + " " + ShellQuote(c.out.string()), dir);
    EXPECT_EQ(run.exitCode, 1);
    // The path must appear exactly as it was given, followed by the system's own wording of the
    // error.
    EXPECT_NE(run.err.find("cannot write " + c.out.string() + ": " + c.reason), std::string::npos)
        << run.err;
  }
}

}  // namespace
}  // namespace rotulix::pdf
