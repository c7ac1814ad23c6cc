// A file that rotulix-cli cannot use, on every verb that reads one: one
// line on standard error naming the file and the reason, none of the
// window's "close the application" texts, a failing exit, nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "tests/app/ProvaDeTeste.h"
#include "tests/support/CliRun.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

// A file whose cross-reference data is lost and whose catalog has no page
// tree: rebuilding the data cannot give it back.
std::string BeyondRepair() {
  // The stream is written by hand through Add, so its Length must match the text: "0 0 m 10 10 l
  // S" is 15 bytes.
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog >>");
  pdf.Add(2, "<< /Length 15 >>\nstream\n0 0 m 10 10 l S\nendstream");
  const std::string whole = pdf.Build();
  // Cuts at the first "xref", which drops the table and all that follows it. Neither object may
  // contain that word, or the cut would fall inside the objects.
  return whole.substr(0, whole.find("xref"));
}

// rotulix-cli run inside dir, so that the files are named as a user there
// names them; standard error goes to dir/stderr.txt.
CliResult CliIn(const TempDir& dir, const std::string& args) {
  // The same file that the command below calls stderr.txt, since the shell has already moved into
  // dir.
  const fs::path errFile = dir.Path() / "stderr.txt";
  // args goes to the shell unquoted so that it splits into words; file names in it must therefore
  // have no spaces. Standard input is /dev/null, so the program can't wait for typed input. The
  // redirection empties stderr.txt on each run, so a case reads only its own messages.
  const auto result =
      RunCommand("cd " + ShellQuote(dir.Path().string()) + " && " +
                 ShellQuote(CliProgram().string()) + " </dev/null " + args + " 2>stderr.txt");
  return {result.exitCode, result.output, ReadFile(errFile)};
}

// One run that must fail; name only labels the case in the test's trace.
struct FailureCase {
  std::string name;
  std::string args;    // after "rotulix-cli", the files relative to the folder
  std::string file;    // the file the line must name
  std::string reason;  // what it must say about it
};

// All cases share one folder, which works because no run may leave anything in it. Each command
// has one unusable file among good ones, so the name in the message shows which file was blamed.
TEST(LabelCliFileFailuresTest, EachFailureNamesItsFileAndWhy) {
  TempDir dir;
  dir.Write("prova.pdf", MarkedDocument(1).Build());
  dir.Write("logo.jpg", LogoDeTeste());
  dir.Write("notes.txt", "shopping list: milk, bread\n");
  dir.Write("logo.gif", "GIF89a not a picture");
  dir.Write("lista.csv", "RM,Nome\n1,Ana\n");
  dir.Write("lost.pdf", BeyondRepair());
  // A folder with a PDF's name, for the cases where the path exists but isn't a file.
  fs::create_directory(dir.Path() / "pasta.pdf");
  // Root reads files whatever their permission bits say, so the unreadable file can't be tested as
  // root.
  const bool root = ::geteuid() == 0;
  const fs::path locked = dir.Write("locked.pdf", MarkedDocument(1).Build());
  fs::permissions(locked, fs::perms::none);

  // Starts with a space because it is appended straight after the output name.
  const std::string stampLabels = " --aluno Ana --turma 9A --disciplina Artes";
  // Builds a label command in which only the list, the logo and the source vary, so a case swaps
  // one of them for a bad file and keeps the other two good.
  const auto roster = [](const std::string& list, const std::string& logo,
                         const std::string& source) {
    return "label --roster " + list + " --turma 9A --disciplina Artes --logo " + logo +
           " --source " + source + " --out saida.pdf";
  };
  // The system's text for a path that doesn't exist; the cases put it after the program's own
  // words.
  const std::string missing = "No such file or directory";
  std::vector<FailureCase> cases = {
      {"ResaveMissing", "resave nada.pdf saida.pdf", "nada.pdf", "não foi possível abrir: " + missing},
      {"ResaveText", "resave notes.txt saida.pdf", "notes.txt", "não é um PDF (sem o cabeçalho %PDF)"},
      {"InfoFolder", "info pasta.pdf", "pasta.pdf", "não foi possível abrir: Is a directory"},
      {"InfoText", "info notes.txt", "notes.txt", "não é um PDF (sem o cabeçalho %PDF)"},
      {"ResaveBeyondRepair", "resave lost.pdf saida.pdf", "lost.pdf",
       "Improper Cross reference Table or Stream"},
      {"ObjectsFolder", "objects pasta.pdf", "pasta.pdf", "não foi possível abrir: Is a directory"},
      {"MergeMissing", "merge prova.pdf nada.pdf --out saida.pdf", "nada.pdf",
       "não foi possível abrir: " + missing},
      {"StampMissing", "stamp nada.pdf saida.pdf" + stampLabels + " --logo logo.jpg", "nada.pdf",
       "não foi possível abrir: " + missing},
      {"StampMissingLogo", "stamp prova.pdf saida.pdf" + stampLabels + " --logo nada.jpg",
       "nada.jpg", "não foi possível abrir: " + missing},
      {"StampLogoNotJpeg", "stamp prova.pdf saida.pdf" + stampLabels + " --logo logo.gif",
       "logo.gif", "no JPEG signature"},
      {"LabelMissingRoster", roster("nada.csv", "logo.jpg", "prova.pdf"), "nada.csv",
       "não foi possível abrir: " + missing},
      {"LabelMissingLogo", roster("lista.csv", "nada.jpg", "prova.pdf"), "nada.jpg",
       "não foi possível abrir: " + missing},
      {"LabelLogoNotJpeg", roster("lista.csv", "logo.gif", "prova.pdf"), "logo.gif",
       "no JPEG signature"},
      {"LabelMissingSource", roster("lista.csv", "logo.jpg", "nada.pdf"), "nada.pdf",
       "não foi possível abrir: " + missing},
      {"LabelTextSource", roster("lista.csv", "logo.jpg", "notes.txt"), "notes.txt",
       "não é um PDF"},
      {"LabelBeyondRepairSource", roster("lista.csv", "logo.jpg", "lost.pdf"), "lost.pdf",
       "Improper Cross reference Table or Stream"},
      {"LabelFolderSource", roster("lista.csv", "logo.jpg", "pasta.pdf"), "pasta.pdf",
       "não foi possível abrir: Is a directory"},
  };
  // Added only where the permission bits are enforced; for root these two runs would find a
  // readable PDF.
  if (!root) {
    cases.push_back(
        {"ResaveUnreadable", "resave locked.pdf saida.pdf", "locked.pdf", "Permission denied"});
    cases.push_back({"LabelUnreadableSource", roster("lista.csv", "logo.jpg", "locked.pdf"),
                     "locked.pdf", "Permission denied"});
  }
  // Taken after all the inputs are written, so it is the exact listing that each run must leave
  // behind.
  std::set<std::string> before = FileNamesIn(dir.Path());
  // CliIn creates stderr.txt on the first run, so it has to be in the expected set already.
  before.insert("stderr.txt");
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name + ": " + c.args);
    const CliResult result = CliIn(dir, c.args);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out, "");
    // Exactly one newline: an empty message fails as much as a second line does.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // The name must stand between ": " and ": " just as it was typed. A full path such as
    // /tmp/x/nada.pdf would not match, because a slash would come before the name.
    EXPECT_NE(result.err.find(": " + c.file + ": "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    for (const char* windowText : {"QDR", "feche o aplicativo", "Tipo do Erro"}) {
      EXPECT_EQ(result.err.find(windowText), std::string::npos) << result.err;
    }
    // An output file or a leftover temporary file would show up here as an extra name.
    EXPECT_EQ(FileNamesIn(dir.Path()), before) << "nothing is written";
  }
  // Gives the owner access again once the last run is over; failed expectations don't leave the
  // loop early, so this line is still reached.
  fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
}  // namespace rotulix::test
