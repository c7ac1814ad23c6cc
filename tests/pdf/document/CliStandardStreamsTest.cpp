// rotulix-cli with "-" for standard input and output, and the command lines
// whose output would destroy a file the user did not name as the output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/Pictures.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix {
namespace {

namespace fs = std::filesystem;
using test::ShellQuote;

// Runs rotulix-cli through a shell and judges it by its exit code, its messages and the files left
// behind. Command templates hold marks such as {a}, which are replaced by quoted paths just before
// the run. The pipe tests take their inputs from Files and their command lines from Fill, with
// Program as the command in them. The table of dangerous outputs builds its own files for each
// case and compares Sha256 digests taken before and after the run, so a file changed by mistake
// shows up even if it is still a valid PDF.
std::string Sha256(const fs::path& file) {
  // sha256sum prints 64 hexadecimal digits and then the file name; the cut keeps the digits alone.
  return test::RunCommand("sha256sum " + ShellQuote(file.string())).output.substr(0, 64);
}

// In English: the tests pin the English catalogue's texts.
std::string Program() {
  // LC_ALL would override LANG, and LANGUAGE can choose another catalogue, so both are unset
  // rather than left to the caller's environment. Going through env makes this one plain command
  // that can also stand after a pipe sign.
  return "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C.UTF-8 " +
         ShellQuote(test::CliProgram().string());
}

// Files a and b (2 pages each, texts of MarkedDocument) and a logo.
struct Files {
  // Must stay the first member: the paths below are initialized in order of declaration and write
  // into this directory. It is also destroyed last.
  test::TempDir dir;
  fs::path a = dir.Write("a.pdf", test::MarkedDocument(2).Build());
  // Three pages against two in a.pdf, so a page count or the text of page 3 tells which input a
  // result came from.
  fs::path b = dir.Write("b.pdf", test::MarkedDocument(3).Build());
  fs::path logo = dir.Write("logo.jpg", test::EncodeJpeg(test::GradientBitmap(20, 10)));
  // Only a path; no file exists here until a command makes one.
  fs::path out = dir.Path() / "out.pdf";
  fs::path err = dir.Path() / "err.txt";

  std::string Q(const fs::path& p) const { return ShellQuote(p.string()); }
};

struct PipeCase {
  const char* name;
  std::string pipeline;  // {cli} {a} {b} {logo} {out} stand in
  int pages;             // of {out}, read by qpdf
  std::string textHas;   // what pdftotext finds in {out}
};

// Replaces each mark wherever it occurs. The values arrive already quoted for the shell, so a
// template must not put quotes around a mark.
std::string Fill(std::string text, const Files& f) {
  const std::pair<std::string, std::string> names[] = {{"{cli}", Program()},
                                                       {"{a}", f.Q(f.a)},
                                                       {"{b}", f.Q(f.b)},
                                                       {"{logo}", f.Q(f.logo)},
                                                       {"{out}", f.Q(f.out)}};
  for (const auto& [name, value] : names) {
    // The search starts again from the beginning after each replacement, so a value must not
    // contain its own mark or the loop would not end.
    for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
      text.replace(at, name.size(), value);
    }
  }
  return text;
}

TEST(CliStandardStreamsTest, DashReadsStandardInputAndWritesStandardOutput) {
  // The merge row expects 2 + 3 = 5 pages, and looks for the text of page 3 because only b.pdf,
  // which arrives on standard input, has a third page.
  const PipeCase cases[] = {
      {"resave through a pipe", "cat {a} | {cli} resave - - > {out}", 2, test::PageText(2)},
      {"merge from a file and standard input to standard output",
       "{cli} merge --out - {a} - < {b} > {out}", 5, test::PageText(3)},
      {"stamp from standard input",
       "{cli} stamp - - --aluno Ana --turma 9A --disciplina Artes "
       "--logo {logo} < {a} > {out}",
       2, "Aluno: Ana"},
      {"resave to a file from standard input", "{cli} resave - {out} < {b}", 3, test::PageText(3)},
  };
  for (const PipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // New files for each case: {out} must not exist yet, since resave refuses an existing output
    // that is not named by --out.
    const Files f;
    // The added redirection belongs to the last command of the pipeline, which is rotulix-cli in
    // each row, also after "cat {a} |". The shell's exit code is that command's too.
    const auto run = test::RunCommand(Fill(c.pipeline, f) + " 2>" + f.Q(f.err));
    ASSERT_EQ(run.exitCode, 0) << test::ReadFile(f.err);
    EXPECT_EQ(test::ReadFile(f.err), "") << "standard error holds only messages, none here";
    EXPECT_TRUE(test::QpdfAccepts(f.out.string()));
    EXPECT_EQ(test::QpdfPageCount(f.out.string()), c.pages);
    EXPECT_NE(test::TextOf(f.out.string()).find(c.textHas), std::string::npos);
  }
}

TEST(CliStandardStreamsTest, InfoReadsStandardInput) {
  const Files f;
  const auto info = test::CliInEnglish("info - < " + f.Q(f.b), f.dir);
  ASSERT_EQ(info.exitCode, 0) << info.err;
  // The line break after the 3 keeps a count such as 30 from matching.
  EXPECT_NE(info.out.find("Pages:       3\n"), std::string::npos) << info.out;
}

// A failure sends nothing to standard output: a reader of the pipe never
// gets half a file.
TEST(CliStandardStreamsTest, AFailureWritesNothingToStandardOutput) {
  const Files f;
  const auto notPdf = f.dir.Write("notes.txt", "not a pdf at all\n");
  // The failures come at different points: the only input is bad, the second input is bad after a
  // good first one, and the PDF is good but the logo is not an image.
  const std::string lines[] = {
      "{cli} resave - - < " + f.Q(notPdf) + " > {out}",
      "{cli} merge --out - {a} - < " + f.Q(notPdf) + " > {out}",
      "{cli} stamp - - --aluno Ana --turma 9A --disciplina Artes --logo " + f.Q(notPdf) +
          " < {a} > {out}",
  };
  // The lines can share one set of files because the shell empties {out} before each command
  // starts.
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const auto run = test::RunCommand(Fill(line, f) + " 2>" + f.Q(f.err));
    // Exactly 1, a failure while working; a refused command line would give 2.
    EXPECT_EQ(run.exitCode, 1) << test::ReadFile(f.err);
    // The shell creates {out} whatever happens, so the test is that it is empty, not that it is
    // absent.
    EXPECT_EQ(test::ReadFile(f.out), "");
    EXPECT_NE(test::ReadFile(f.err), "");
  }
}

struct OutputCase {
  const char* name;
  std::string args;  // {a} {b} {c} {link} {new} stand in
  int exitCode;
  // Empty where success is expected; an empty text is found in any string, so those rows check
  // nothing about the messages.
  std::string errorHas;
  bool aReplaced;  // a.pdf is the output and is written
};

// a.pdf, b.pdf and c.pdf exist, as after "rotulix-cli merge *.pdf" would
// find them; a refused line changes no file and reads none.
TEST(CliStandardStreamsTest, AnOutputThatWouldDestroyAFileIsAUsageError) {
  // {link} is a symbolic link to a.pdf, so those rows fail if inputs and output are compared by
  // spelling alone. The resave rows show the rule for existing files: "resave {b} {a}" is refused,
  // while "resave {b} --out {a}" may replace a.pdf.
  const OutputCase cases[] = {
      {"the old merge form", "merge {a} {b} {c}", 2, "--out OUT", false},
      {"merge onto one of its inputs", "merge --out {a} {a} {b}", 2, "is also an input", false},
      {"merge onto an input by another name", "merge --out {link} {b} {a}", 2, "is also an input",
       false},
      {"two standard inputs", "merge --out {new} - - ", 2, "only one of the inputs", false},
      {"merge to a new file", "merge --out {new} {b} {c}", 0, "", false},
      {"merge over an existing file named by --out", "merge --out {a} {b} {c}", 0, "", true},
      {"resave over an existing file not named by --out", "resave {b} {a}", 2, "--out", false},
      {"resave over an existing file named by --out", "resave {b} --out {a}", 0, "", true},
      {"resave onto itself", "resave {a} --out {a}", 2, "is also an input", false},
      {"stamp over an existing file not named by --out",
       "stamp {b} {a} --aluno Ana --turma 9A --disciplina Artes --logo {logo}", 2, "--out", false},
      {"stamp onto itself",
       "stamp {a} --out {link} --aluno Ana --turma 9A --disciplina Artes "
       "--logo {logo}",
       2, "is also an input", false},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    // One, two and three pages give the files different contents, so a.pdf cannot keep its digest
    // when b.pdf is saved over it.
    const fs::path a = dir.Write("a.pdf", test::MarkedDocument(1).Build());
    const fs::path b = dir.Write("b.pdf", test::MarkedDocument(2).Build());
    const fs::path c3 = dir.Write("c.pdf", test::MarkedDocument(3).Build());
    const fs::path logo = dir.Write("logo.jpg", test::EncodeJpeg(test::GradientBitmap(20, 10)));
    fs::create_symlink(a, dir.Path() / "link.pdf");
    std::string args = c.args;
    const std::pair<std::string, fs::path> names[] = {{"{a}", a},
                                                      {"{b}", b},
                                                      {"{c}", c3},
                                                      {"{link}", dir.Path() / "link.pdf"},
                                                      {"{new}", dir.Path() / "new.pdf"},
                                                      {"{logo}", logo}};
    for (const auto& [name, path] : names) {
      for (std::size_t at; (at = args.find(name)) != std::string::npos;) {
        args.replace(at, name.size(), ShellQuote(path.string()));
      }
    }
    // Taken after all files are written and before the command runs.
    const std::string before[] = {Sha256(a), Sha256(b), Sha256(c3)};
    const auto result = test::CliInEnglish(args, dir);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.err.find(c.errorHas), std::string::npos) << result.err;
    // Checks both directions: a.pdf must change where it is the named output and must stay the
    // same in the other rows.
    EXPECT_EQ(Sha256(a) != before[0], c.aReplaced);
    EXPECT_EQ(Sha256(b), before[1]);
    EXPECT_EQ(Sha256(c3), before[2]);
    // A refusal must not leave a new file either. On success the file to judge is whichever one
    // the row names as output.
    if (c.exitCode != 0) {
      EXPECT_FALSE(fs::exists(dir.Path() / "new.pdf"));
    } else {
      EXPECT_TRUE(test::QpdfAccepts((c.aReplaced ? a : dir.Path() / "new.pdf").string()));
    }
  }
}

}  // namespace
}  // namespace rotulix
