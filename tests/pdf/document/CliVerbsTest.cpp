// rotulix-cli info and resave as a user meets them: results on good files,
// one clear line and a failure code on bad ones, the input never touched.
#include <gtest/gtest.h>

#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::RunCommand;
using test::ShellQuote;

using test::Cli;

// Makes protected PDFs with qpdf, runs rotulix-cli info and resave on them and on damaged or
// unusable files, and checks the reports, the exit codes and the inputs' bytes. EncryptWithQpdf
// writes a plain two-page document, encrypts it under the given name in the same directory and
// returns the path of the result. Its options go to the shell unquoted, as user password, owner
// password, key length and further switches, so '' there means an empty password. Results of
// resave are opened with outside tools, so a file that only rotulix-cli could read would not pass.
std::string EncryptWithQpdf(const test::TempDir& dir, const std::string& name,
                            const std::string& options) {
  const auto plain = dir.Write("plain-" + name, test::MarkedDocument(2).Build());
  const auto out = dir.Path() / name;
  RunCommand("qpdf --allow-weak-crypto --encrypt " + options + " -- " + ShellQuote(plain.string()) +
             " " + ShellQuote(out.string()));
  return out.string();
}

TEST(CliVerbsTest, InfoDescribesProtectionAndRepair) {
  test::TempDir dir;
  const std::string rc4 = EncryptWithQpdf(dir, "rc4.pdf", "user owner 128 --print=none");
  // CliInEnglish is found here without a using-declaration because its argument dir is of a type
  // from namespace test.
  auto info = CliInEnglish("info " + ShellQuote(rc4) + test::PasswordFileOption("user", dir), dir);
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("Pages:       2"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Encryption:  RC4 128-bit (R3)\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Metadata:    encrypted\n"), std::string::npos) << info.out;
  // The file was made with --print=none, so print must not appear among the permissions.
  EXPECT_EQ(info.out.find(" print"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Opened as:   user"), std::string::npos);
  // The same file with its other password: the report must tell which of the two opened it.
  info = CliInEnglish("info " + ShellQuote(rc4) + test::PasswordFileOption("owner", dir), dir);
  EXPECT_NE(info.out.find("Opened as:   owner"), std::string::npos) << info.out;

  // A 256-bit key gives the second encryption scheme, and --cleartext-metadata the opposite answer
  // on the Metadata line.
  const std::string aes = EncryptWithQpdf(dir, "aes.pdf", "user owner 256 --cleartext-metadata");
  info = CliInEnglish("info " + ShellQuote(aes) + test::PasswordFileOption("user", dir), dir);
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("Encryption:  AES-256 (R6)\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Metadata:    not encrypted\n"), std::string::npos) << info.out;

  std::string damaged = test::MarkedDocument(1).Build();
  // Cuts at the first "xref", which drops the table and all that follows it, so the objects can
  // only be found by scanning.
  damaged = damaged.substr(0, damaged.find("xref"));
  const auto path = dir.Write("damaged.pdf", damaged);
  info = CliInEnglish("info " + ShellQuote(path.string()), dir);
  // Exit code 3 means that the command did its work but the file had to be repaired; the report is
  // still printed.
  EXPECT_EQ(info.exitCode, 3) << info.err;
  EXPECT_NE(info.out.find("Repaired:    yes"), std::string::npos) << info.out;
}

TEST(CliVerbsTest, ResaveKeepsProtectionAtEveryLevel) {
  test::TempDir dir;
  // Each entry gives the user password, the owner password and the key length. At 128 bits
  // --use-aes chooses between RC4 and AES, so both are named outright.
  const std::pair<const char*, const char*> levels[] = {
      {"rc4-40.pdf", "secret boss 40"},
      {"rc4-128.pdf", "secret boss 128 --use-aes=n"},
      {"aes-128.pdf", "secret boss 128 --use-aes=y"},
      {"aes-empty-user.pdf", "'' boss 128 --use-aes=y"},
  };
  for (const auto& [name, options] : levels) {
    SCOPED_TRACE(name);
    const std::string input = EncryptWithQpdf(dir, name, options);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // options begin with the empty password.
    const bool emptyUser = std::string(options).rfind("''", 0) == 0;
    const std::string password = emptyUser ? "" : "secret";
    const std::string before = test::ReadFile(input);
    // The leading space matters, as the mode is joined directly to the end of the command line.
    for (const char* mode : {"", " --incremental"}) {
      // Both modes write to the same path. The second run therefore finds the file of the first,
      // which is allowed only because the output is named by --out.
      const auto output = dir.Path() / (std::string("out-") + name);
      const auto result =
          CliInEnglish("resave " + ShellQuote(input) + " --out " + ShellQuote(output.string()) +
                  test::PasswordFileOption(password, dir) + mode,
              dir);
      ASSERT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(test::ReadFile(input), before);
      // A file with an empty user password opens without one, so the check against a wrong
      // password is kept to the levels that have a real one.
      if (!emptyUser) {
        EXPECT_FALSE(test::QpdfAccepts(output.string(), "wrong")) << "opens without its password";
      }
      EXPECT_TRUE(test::QpdfAccepts(output.string(), password));
      // Reading the text proves that the page contents decrypt correctly, which a check of the
      // file's structure alone might not show.
      const std::string text = test::TextOf(output.string(), password);
      EXPECT_NE(text.find(test::PageText(1)), std::string::npos) << mode << text;
      EXPECT_NE(text.find(test::PageText(2)), std::string::npos) << mode;
    }
  }
}

TEST(CliVerbsTest, FailuresAreOneClearLineAndANonZeroExit) {
  test::TempDir dir;
  const auto good = dir.Write("good.pdf", test::MarkedDocument(1).Build());
  const auto notPdf = dir.Write("notes.txt", "shopping list: milk, bread\n");
  const std::string locked = EncryptWithQpdf(dir, "locked.pdf", "secret boss 128");
  // The directory is never created, so opening the output must fail.
  const std::string missingDir = (dir.Path() / "no-such-dir" / "out.pdf").string();
  // Rows 6 and 7, resave onto its own input and info without a file, are usage errors with exit
  // code 2 and must print three lines. The others must print a single line.
  const std::pair<std::string, std::string> cases[] = {
      {"info " + ShellQuote(locked), "Encrypted PDF: Password required for loading"},
      {"info " + ShellQuote(locked) + test::PasswordFileOption("wrong", dir),
       "Encrypted PDF: wrong password"},
      {"info " + ShellQuote(notPdf.string()), "notes.txt: not a PDF (no %PDF header)"},
      {"info " + ShellQuote((dir.Path() / "missing.pdf").string()),
       "missing.pdf: cannot open: No such file or directory"},
      {"resave " + ShellQuote(good.string()) + " " + ShellQuote(missingDir),
       "cannot write " + missingDir + ": No such file or directory"},
      {"resave " + ShellQuote(good.string()) + " " + ShellQuote(good.string()), "is also an input"},
      {"info", "usage"},
  };
  // Taken before the loop because good.pdf is the input of two resave rows, and in one of them
  // also the output.
  const std::string before = test::ReadFile(good);
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args);
    const auto result = CliInEnglish(args, dir);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    // A usage error adds the verb's usage line and the hint to --help.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), result.exitCode == 2 ? 3 : 1)
        << result.err;
  }
  EXPECT_EQ(test::ReadFile(good), before);
  EXPECT_FALSE(std::filesystem::exists(missingDir));
}

}  // namespace
}  // namespace rotulix::pdf
