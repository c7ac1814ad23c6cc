// What reading mended, as rotulix-cli shows it: info lists each warning,
// and resave --strict refuses a mended file and writes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::Cli;
using test::ShellQuote;

// Builds small one-page PDFs, some damaged on purpose, and checks how info and resave report what
// reading had to mend. OnePage puts the given object in place as object 4, the page's contents, so
// a fault in the stream is reported under that number. TwiceDamaged combines a wrong stream length
// with a missing cross-reference table, and therefore gives two warnings. Most tests set a damaged
// file against a clean one or strict mode against normal mode, so that both the warning and its
// absence are covered.
test::PdfBuilder OnePage(const std::string& contentsObject) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
  pdf.Add(4, contentsObject);
  return pdf;
}

// The drawing commands "0 0 m 10 10 l S" are 15 bytes; the line break before endstream is not
// counted.
const char* const kGoodContents = "<< /Length 15 >>\nstream\n0 0 m 10 10 l S\nendstream";
// The same 15 bytes with a Length that reaches far past them, so the true end must be found from
// endstream.
const char* const kLongLength = "<< /Length 300 >>\nstream\n0 0 m 10 10 l S\nendstream";

// A cross-reference table cut off and a stream Length running past its data.
std::string TwiceDamaged() {
  const std::string whole = OnePage(kLongLength).Build();
  // Cuts at the first "xref", so no object before the table may contain that word. The trailer
  // goes too, as it comes after the table.
  return whole.substr(0, whole.find("xref"));
}

TEST(CliWarningsTest, InfoListsWhatReadingMended) {
  test::TempDir dir;
  const auto damaged = dir.Write("damaged.pdf", TwiceDamaged());
  const auto info = CliInEnglish("info " + ShellQuote(damaged.string()), dir);
  // 3 rather than 0: the file was read, but only after mending.
  ASSERT_EQ(info.exitCode, 3) << info.err;
  EXPECT_NE(info.out.find("Repaired:    yes\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Mended:      cross-reference data damaged; rebuilt by scanning the "
                          "file [xref-rebuilt"),
            std::string::npos)
      << info.out;
  // The warning must give both the false length and the 15 bytes really read. The expected text
  // stops before the offset's value, which depends on the layout of the file.
  EXPECT_NE(info.out.find("Mended:      stream Length 300 does not end the data; read 15 bytes "
                          "[stream-length-corrected, object 4, offset "),
            std::string::npos)
      << info.out;

  // The counterpart: the same page with a correct Length and its table in place must bring no
  // warning.
  const auto clean = dir.Write("clean.pdf", OnePage(kGoodContents).Build());
  const auto cleanInfo = CliInEnglish("info " + ShellQuote(clean.string()), dir);
  ASSERT_EQ(cleanInfo.exitCode, 0) << cleanInfo.err;
  EXPECT_NE(cleanInfo.out.find("Repaired:    no\n"), std::string::npos) << cleanInfo.out;
  EXPECT_EQ(cleanInfo.out.find("Mended:"), std::string::npos) << cleanInfo.out;
}

// A file without a page tree cannot be opened even after its cross-reference
// data is rebuilt: info says what it mended on the way, then why it failed,
// and prints nothing on standard output.
TEST(CliWarningsTest, InfoOnAFileBeyondRepairStillTellsWhatWasMended) {
  // The catalog has no Pages entry, which no rebuilding can supply. The stream in object 2 is
  // correct, so the missing table is the only thing to mend.
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog >>");
  pdf.Add(2, kGoodContents);
  const std::string whole = pdf.Build();
  test::TempDir dir;
  const auto lost = dir.Write("lost.pdf", whole.substr(0, whole.find("xref")));
  const auto info = CliInEnglish("info " + ShellQuote(lost.string()), dir);
  EXPECT_NE(info.exitCode, 0);
  // Position 0 means that standard error begins with the warning.
  EXPECT_EQ(info.err.find("Mended:      cross-reference data damaged; rebuilt by scanning the "
                          "file [xref-rebuilt"),
            0u)
      << info.err;
  // The line break in front shows that the error starts a line of its own after the warning.
  EXPECT_NE(info.err.find("\nrotulix-cli info: "), std::string::npos) << info.err;
  EXPECT_EQ(info.out, "");
}

TEST(CliWarningsTest, StrictResaveRefusesAMendedFileAndWritesNothing) {
  test::TempDir dir;
  const auto damaged = dir.Write("damaged.pdf", TwiceDamaged());
  const auto out = dir.Path() / "out.pdf";
  const auto refused =
      CliInEnglish("resave --strict " + ShellQuote(damaged.string()) + " " + ShellQuote(out.string()), dir);
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.err.find("--strict writes nothing"), std::string::npos) << refused.err;
  // The refusal must name both mends, not just the first one found.
  EXPECT_NE(refused.err.find("[xref-rebuilt"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("[stream-length-corrected, object 4"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(out));
  // The exact listing also rules out a leftover temporary file. The test itself writes only
  // damaged.pdf; stderr.txt comes from the way the command is run.
  EXPECT_EQ(test::FileNamesIn(dir.Path()), (std::set<std::string>{"damaged.pdf", "stderr.txt"}));

  // Without --strict the same file is mended and written.
  const auto mended =
      CliInEnglish("resave " + ShellQuote(damaged.string()) + " " + ShellQuote(out.string()), dir);
  // The output can be given without --out here because the strict run left no file at that path.
  ASSERT_EQ(mended.exitCode, 3) << mended.err;
  EXPECT_TRUE(test::QpdfAccepts(out.string()));
}

// Without --strict a mended input is written, and standard error says
// what was mended, one line per mend naming the file; a clean file is
// resaved without a word.
TEST(CliWarningsTest, ResaveSaysWhatItMended) {
  test::TempDir dir;
  const auto damaged = dir.Write("damaged.pdf", TwiceDamaged());
  const auto out = dir.Path() / "out.pdf";
  const auto mended =
      CliInEnglish("resave " + ShellQuote(damaged.string()) + " " + ShellQuote(out.string()), dir);
  ASSERT_EQ(mended.exitCode, 3) << mended.err;
  EXPECT_TRUE(test::QpdfAccepts(out.string()));
  // The prefix holds the full path as it was given on the command line.
  const std::string prefix = "rotulix-cli resave: " + damaged.string() + ": mended: ";
  EXPECT_EQ(mended.err.find(prefix + "cross-reference data damaged; rebuilt by scanning the file "
                                     "[xref-rebuilt"),
            0u)
      << mended.err;
  // The leading line break ties this message to a later line, so the rebuilt table is reported
  // before the stream.
  EXPECT_NE(mended.err.find("\n" + prefix + "stream Length 300 does not end the data"),
            std::string::npos)
      << mended.err;
  std::size_t lines = 0;
  // Each step moves to the byte after the next line break, and the loop ends when the last line
  // break is also the last byte. Every line must therefore end with one.
  for (std::size_t at = 0; at < mended.err.size(); at = mended.err.find('\n', at) + 1) {
    EXPECT_EQ(mended.err.compare(at, prefix.size(), prefix), 0) << mended.err;
    ++lines;
  }
  // One line for the table and one for the stream; this also fails if there was no output to walk
  // through.
  EXPECT_EQ(lines, 2u) << mended.err;

  const auto clean = dir.Write("clean.pdf", OnePage(kGoodContents).Build());
  // out.pdf is left from the first run, so it has to be named by --out to be replaced.
  const auto quiet =
      CliInEnglish("resave " + ShellQuote(clean.string()) + " --out " + ShellQuote(out.string()), dir);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
}

TEST(CliWarningsTest, StrictResaveWritesACleanFile) {
  test::TempDir dir;
  const auto clean = dir.Write("clean.pdf", OnePage(kGoodContents).Build());
  // Makes sure that the built input is valid by an outside judge, so a refusal by --strict cannot
  // be blamed on the test's own file.
  ASSERT_TRUE(test::QpdfAccepts(clean.string()));
  const auto out = dir.Path() / "out.pdf";
  const auto saved = CliInEnglish(
      "resave --strict " + ShellQuote(clean.string()) + " --out " + ShellQuote(out.string()), dir);
  // Exactly 0: strict mode must not treat a clean file as mended.
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_TRUE(test::QpdfAccepts(out.string()));
  EXPECT_EQ(test::QpdfPageCount(out.string()), 1);
}

}  // namespace
}  // namespace rotulix::pdf
