// The document facade's state machine: loading from files and streams,
// the password handler, saving to files and streams, saving changes back,
// status texts and linked-control messages, and what a protected input
// keeps when it is saved again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/FacadeExceptions.h"
#include "pdf/facade/PDFDocument.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

namespace fs = std::filesystem;
using test::PageTexts;
using test::QpdfAccepts;
using test::QpdfPageCount;
using test::RunCommand;
using test::ShellQuote;
using test::TempDir;

// Whether this process holds path open.
bool ProcessHoldsOpen(const fs::path& path) {
  // Resolves symbolic links first, since the kernel reports fully resolved paths under
  // /proc/self/fd. It throws when path does not exist, so ask only about a file that is still on
  // disk.
  const fs::path wanted = fs::canonical(path);
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    // With an error code, a descriptor that vanishes during the walk is skipped instead of
    // throwing. Sockets and pipes have targets such as "pipe:[123]", which match no file path.
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target == wanted) return true;
  }
  return false;
}

// Returns the bytes of the whole file, not only its trailer, so a search that finds nothing holds
// for the entire file.
std::string Trailer(const fs::path& path) {
  return test::ReadFile(path);
}

// GoogleTest builds a new fixture for each test, so file names such as "a.pdf" can be reused
// without one test seeing another's output.
class FacadeTest : public ::testing::Test {
 protected:
  fs::path Marked(const std::string& name, int pages) {
    return FDir.Write(name, test::MarkedDocument(pages).Build());
  }
  // Outlives the facades declared in a test body: those locals are destroyed before the fixture's
  // members are.
  TempDir FDir;
};

TEST_F(FacadeTest, SaveChangesWithReloadRewritesTheFileWholeAndLoadsIt) {
  const fs::path file = Marked("a.pdf", 3);
  TgtPDFDocument doc;
  std::vector<std::string> status;
  doc.OnStatusMessage = [&status](TgtPDFDocument&, const std::string& text) {
    status.push_back(text);
  };
  ASSERT_TRUE(doc.LoadFromFile(file));
  EXPECT_EQ(doc.GetPageCount(), 3);

  doc.SaveChanges(true);

  EXPECT_TRUE(doc.IsLoaded());
  EXPECT_EQ(doc.GetPageCount(), 3);
  EXPECT_EQ(doc.GetFileName(), file);
  // The first text ends in a space with no path after it, because SaveChanges is given no output
  // name; SaveToFile puts its path there.
  EXPECT_EQ(status, (std::vector<std::string>{"Saving File ", "Save Complete"}));
  // An incremental update would append a new section whose trailer points to the older one through
  // /Prev.
  const std::string bytes = Trailer(file);
  EXPECT_EQ(bytes.find("/Prev"), std::string::npos) << "never an incremental update";
  EXPECT_NE(bytes.find("Rotulix"), std::string::npos) << "written by us";
  EXPECT_TRUE(QpdfAccepts(file.string()));
  // The list of texts counts from 0 and PageText from 1, so index 2 is the third page. at() throws
  // if pages were lost.
  EXPECT_EQ(PageTexts(file.string()).at(2).find(test::PageText(3)) != std::string::npos, true);
  EXPECT_TRUE(ProcessHoldsOpen(file)) << "the reloaded file is held open";
  for (const auto& entry : fs::directory_iterator(FDir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "no temporary file is left: " << entry.path();
  }
}

TEST_F(FacadeTest, SaveChangesWithoutReloadWritesAndLeavesTheFacadeEmpty) {
  const fs::path file = Marked("a.pdf", 2);
  TgtPDFDocument doc;
  doc.LoadFromFile(file);
  doc.SaveChanges(false);
  EXPECT_FALSE(doc.IsLoaded());
  EXPECT_EQ(doc.GetPageCount(), 0);
  EXPECT_FALSE(ProcessHoldsOpen(file)) << "the source was released";
  // Counted by qpdf from the file on disk, because the facade itself now reports 0 pages.
  EXPECT_EQ(QpdfPageCount(file.string()), 2);
}

TEST_F(FacadeTest, SaveChangesOnANeverLoadedFacadeDoesNothing) {
  TgtPDFDocument doc;
  std::vector<std::string> status;
  doc.OnStatusMessage = [&status](TgtPDFDocument&, const std::string& text) {
    status.push_back(text);
  };
  doc.SaveChanges(true);
  // Without a document the call returns before the first status message, and it does not throw
  // either.
  EXPECT_TRUE(status.empty());
  EXPECT_EQ(doc.GetPageCount(), 0);
}

TEST_F(FacadeTest, SaveChangesOnAStreamReloadsFromACopyAndLeavesTheCallersStream) {
  const std::string original = test::MarkedDocument(2).Build();
  // Declared before doc, so it is destroyed after the facade that was loaded from it.
  TgtMemoryStream callers(original);
  TgtPDFDocument doc;
  ASSERT_TRUE(doc.LoadFromStream(callers));
  doc.SaveChanges(true);
  EXPECT_TRUE(doc.IsLoaded());
  EXPECT_EQ(doc.GetPageCount(), 2);
  EXPECT_EQ(callers.Data(), original);
  // Unlike a document loaded from a file, which this call writes and then drops, one loaded from a
  // stream stays loaded.
  doc.SaveChanges(false);  // nothing to write back to
  EXPECT_TRUE(doc.IsLoaded());
}

TEST_F(FacadeTest, SaveToFileNamesTheOutputAndCountsNoPagesAfterwards) {
  const fs::path file = Marked("a.pdf", 2);
  const fs::path out = FDir.Path() / "out.pdf";
  TgtPDFDocument doc;
  std::vector<std::string> status;
  doc.OnStatusMessage = [&status](TgtPDFDocument&, const std::string& text) {
    status.push_back(text);
  };
  std::vector<fs::path> opened;
  doc.OnOpenFile = [&opened, &out](const fs::path& path) {
    // Checked inside the callback, so it proves the order: qpdf must already accept the file on
    // disk at the moment opening is requested.
    EXPECT_TRUE(QpdfAccepts(out.string())) << "the file is complete before it is opened";
    opened.push_back(path);
  };
  doc.SetOpenAfterSave(true);
  doc.LoadFromFile(file);
  doc.SaveToFile(out, false, false);
  EXPECT_EQ(doc.GetPageCount(), 0);
  EXPECT_EQ(status, (std::vector<std::string>{"Saving File " + out.string(), "Save Complete"}));
  EXPECT_EQ(opened, std::vector<fs::path>{out});
  EXPECT_EQ(QpdfPageCount(out.string()), 2);

  // The facade can still write although its page count fell to 0 after the first save. The count
  // of 2 returns only through the reload requested by the last argument.
  doc.SaveToFile(FDir.Path() / "again.pdf", false, true);
  EXPECT_EQ(doc.GetPageCount(), 2) << "autoReload loads the written file";
}

TEST_F(FacadeTest, LoadErrors) {
  TgtPDFDocument doc;
  EXPECT_THROW(doc.LoadFromFile(FDir.Path() / "missing.pdf"), EFileNotFound);
  const fs::path junk = FDir.Write("junk.pdf", "this is not a PDF file at all");
  EXPECT_THROW(doc.LoadFromFile(junk), ExPDFError);
  EXPECT_FALSE(doc.IsLoaded());
  // A load that fails in parsing must also let go of the file it had opened.
  EXPECT_FALSE(ProcessHoldsOpen(junk));
  // The same facade loads a good file after two failed loads, so a failure does not make it
  // unusable.
  doc.LoadFromFile(Marked("a.pdf", 1));
  EXPECT_THROW(doc.SaveToFile(FDir.Path() / "no-such-folder" / "out.pdf"), EFileOpenError);
}

TEST_F(FacadeTest, ASecondLoadClosesTheFirstFile) {
  const fs::path first = Marked("first.pdf", 1);
  const fs::path second = Marked("second.pdf", 4);
  TgtPDFDocument doc;
  doc.LoadFromFile(first);
  EXPECT_TRUE(ProcessHoldsOpen(first));
  doc.LoadFromFile(second);
  // Checked before Reset, so it is the second load itself that releases the first file.
  EXPECT_FALSE(ProcessHoldsOpen(first));
  EXPECT_TRUE(ProcessHoldsOpen(second));
  EXPECT_EQ(doc.GetPageCount(), 4);
  doc.Reset();
  EXPECT_FALSE(ProcessHoldsOpen(second));
  EXPECT_EQ(doc.GetPageCount(), 0);
}

// A copy of source protected by qpdf.
fs::path Protect(const TempDir& dir, const fs::path& source, const std::string& name,
                 const std::string& user, const std::string& owner, const std::string& level) {
  const fs::path out = dir.Path() / name;
  // The level is left unquoted so that the shell splits it into the key length and its options,
  // while passwords and paths are quoted, which keeps even an empty password as an argument. Newer
  // qpdf releases refuse to write RC4 without --allow-weak-crypto.
  const auto result = RunCommand(
      "qpdf --allow-weak-crypto --encrypt " + ShellQuote(user) + " " + ShellQuote(owner) + " " +
      level + " -- " + ShellQuote(source.string()) + " " + ShellQuote(out.string()) + " 2>&1");
  // ASSERT_EQ cannot be used in a function that returns a value, so the path is returned even when
  // qpdf fails.
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return out;
}

TEST_F(FacadeTest, PasswordHandlerIsAskedWithRisingTriesUntilItSucceedsOrGivesUp) {
  const fs::path file =
      Protect(FDir, Marked("a.pdf", 2), "p.pdf", "secret", "owner", "128 --use-aes=y");
  TgtPDFDocument doc;
  std::vector<int> tries;
  const std::vector<std::string> answers = {"wrong", "also wrong", "secret"};
  doc.OnPassword = [&](TgtPDFDocument&, std::string& password, bool&, int attempt) {
    tries.push_back(attempt);
    // The attempt is recorded first, so size minus one is the index of the answer: the first call
    // has size 1 and takes answers[0], the third takes "secret". A fourth call would make at()
    // throw.
    password = answers.at(tries.size() - 1);
  };
  ASSERT_TRUE(doc.LoadFromFile(file));
  EXPECT_EQ(tries, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(doc.IsEncrypted());
  EXPECT_EQ(doc.GetPageCount(), 2);

  TgtPDFDocument giveUp;
  // Clearing the flag ends the asking, and the load then returns false. The handler above leaves
  // the flag alone and is asked again after each wrong password.
  giveUp.OnPassword = [](TgtPDFDocument&, std::string&, bool& cont, int) { cont = false; };
  EXPECT_FALSE(giveUp.LoadFromFile(file));
  EXPECT_FALSE(giveUp.IsLoaded());

  TgtPDFDocument noHandler;
  // With nobody to ask, the load throws rather than returning false, so callers can tell a missing
  // handler from a user who gave up.
  EXPECT_THROW(noHandler.LoadFromFile(file), ExPasswordRequired);
  EXPECT_FALSE(noHandler.IsLoaded());
}

// What qpdf reports of a protected file opened with the empty password.
std::string ShowEncryption(const fs::path& file) {
  return RunCommand("qpdf --show-encryption --password= " + ShellQuote(file.string()) + " 2>&1")
      .output;
}

struct KeepLevelCase {
  const char* name;
  const char* qpdfLevel;  // what qpdf --encrypt takes after the passwords
  const char* reported;   // what qpdf --show-encryption says of the level
};

// FacadeTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ProtectedResaveTest : public FacadeTest,
                            public ::testing::WithParamInterface<KeepLevelCase> {};

TEST_P(ProtectedResaveTest, KeepsLevelPermissionsAndANonEmptyOwnerPassword) {
  const KeepLevelCase& c = GetParam();
  // The user password is empty, so the file opens without a password handler. The restrictions
  // join the level, giving for example "128 --use-aes=n --print=none --modify=none".
  const fs::path file = Protect(FDir, Marked("a.pdf", 2), "p.pdf", "", "owner-secret",
                                std::string(c.qpdfLevel) + " --print=none --modify=none");
  TgtPDFDocument doc;
  ASSERT_TRUE(doc.LoadFromFile(file));
  doc.SaveChanges(true);
  EXPECT_EQ(doc.GetPageCount(), 2);

  const std::string shown = ShowEncryption(file);
  EXPECT_NE(shown.find(c.reported), std::string::npos) << shown;
  // An owner password lost in saving would let the empty password open the file with full rights,
  // and qpdf would then print this sentence.
  EXPECT_EQ(shown.find("Supplied password is owner password"), std::string::npos)
      << "the empty password must not open the file as its owner:\n"
      << shown;
  EXPECT_NE(shown.find("print low resolution: not allowed"), std::string::npos) << shown;
  EXPECT_NE(shown.find("modify other: not allowed"), std::string::npos) << shown;
  EXPECT_TRUE(QpdfAccepts(file.string()));
  EXPECT_NE(PageTexts(file.string()).at(1).find(test::PageText(2)), std::string::npos);
}

// Revision 3 of the standard handler has no AES, so "R = 3" identifies the RC4 case; the AES case
// is recognised by its stream method. The last argument turns each name into the test's suffix, so
// names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, ProtectedResaveTest,
                         ::testing::Values(KeepLevelCase{"Rc4_128", "128 --use-aes=n", "R = 3"},
                                           KeepLevelCase{"Aes128", "128 --use-aes=y",
                                                         "stream encryption method: AESv2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, EncryptionSetByTheApplicationIsApplied) {
  const fs::path file = Marked("a.pdf", 1);
  TgtPDFDocument doc;
  TgtPDFEncryptionSettings settings;
  settings.FEnabled = true;
  settings.FLevel = TgtEncryptionLevel::el128bit;
  settings.FUserPassword = "user-pw";
  settings.FOwnerPassword = "owner-pw";
  // Printing is the one right granted, so the report below must allow printing and deny
  // modification.
  settings.FUserPermissions = AllowPrint;
  doc.LoadFromFile(file);
  // The loaded file has no protection of its own, so whatever qpdf finds in the output comes from
  // these settings.
  doc.SetEncryption(settings);
  const fs::path out = FDir.Path() / "out.pdf";
  doc.SaveToFile(out);
  EXPECT_FALSE(QpdfAccepts(out.string())) << "no password opens nothing";
  EXPECT_TRUE(QpdfAccepts(out.string(), "user-pw"));
  const std::string shown =
      RunCommand("qpdf --show-encryption --password=user-pw " + ShellQuote(out.string()) + " 2>&1")
          .output;
  EXPECT_NE(shown.find("modify other: not allowed"), std::string::npos) << shown;
  EXPECT_NE(shown.find("print low resolution: allowed"), std::string::npos) << shown;
}

}  // namespace
}  // namespace rotulix::pdf
