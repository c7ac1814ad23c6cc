// rotulix-cli merge and protection: the output takes the first input's
// protection as it was read, refuses to drop another input's protection
// silently, and does what --protection-from and --unprotected ask; wrong
// passwords are errors that say so.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::Cli;
using test::RunCommand;
using test::ShellQuote;

// Writes a two-page plain file, lets qpdf encrypt it and returns the path of the encrypted one.
// The options start with the key length, as in "256 --print=none"; the weak-crypto switch is there
// for the RC4 inputs, which newer qpdf versions otherwise refuse to write. A failure is reported
// with EXPECT because ASSERT cannot be used in a function that returns a value, so the caller goes
// on with the path even then.
std::string Protected(const test::TempDir& dir, const std::string& name, const std::string& user,
                      const std::string& owner, const std::string& options) {
  // The prefix keeps the source apart from the encrypted file in the same directory, so qpdf never
  // writes over its own input.
  const auto plain = dir.Write("plain-" + name, test::MarkedDocument(2).Build());
  const auto out = dir.Path() / name;
  const auto made = RunCommand("qpdf --allow-weak-crypto --encrypt " + ShellQuote(user) + " " +
                               ShellQuote(owner) + " " + options + " -- " +
                               ShellQuote(plain.string()) + " " + ShellQuote(out.string()));
  EXPECT_EQ(made.exitCode, 0) << made.output;
  return out.string();
}

TEST(MergeProtectionTest, TheOutputNeverLosesProtectionSilently) {
  test::TempDir dir;
  const std::string plain = dir.Write("plain.pdf", test::MarkedDocument(2).Build()).string();
  const std::string aes256 = Protected(dir, "aes256.pdf", "ana", "dona ana", "256 --print=none");
  const std::string rc4 = Protected(dir, "rc4.pdf", "bia", "dona bia", "40");
  const std::string otherAes = Protected(dir, "other.pdf", "caio", "dono caio", "256");
  const std::string out = (dir.Path() / "out.pdf").string();
  // One "path=password" entry per protected input, giving the user passwords and not the owner
  // ones. The same option goes to each merge, also where a listed file takes no part.
  const std::string passwords =
      test::PasswordFileOption(aes256 + "=ana\n" + rc4 + "=bia\n" + otherAes + "=caio", dir);
  // A row with a refusedFile expects a failed merge, and its last two fields stay unused.
  // Otherwise an empty protectedLike means a plain output that opens with the empty password.
  struct Case {
    const char* name;
    std::string inputs;
    std::string options;
    std::string refusedFile;    // named when the merge refuses
    std::string protectedLike;  // whose protection the output has ("" for none)
    std::string password;       // that opens the output
  };
  // Order matters: AES-256 followed by plain merges, because the plain pages gain protection,
  // while plain followed by AES-256 is refused, because the second input would lose its own. Two
  // different files are refused even when both were encrypted with 256, but the same file given
  // twice has nothing to lose.
  const Case cases[] = {
      {"plain then AES-256", ShellQuote(plain) + " " + ShellQuote(aes256), "", aes256, "", ""},
      {"AES-256 then plain", ShellQuote(aes256) + " " + ShellQuote(plain), "", "", aes256, "ana"},
      {"AES-256 then RC4-40", ShellQuote(aes256) + " " + ShellQuote(rc4), "", rc4, "", ""},
      {"two passwords", ShellQuote(aes256) + " " + ShellQuote(otherAes), "", otherAes, "", ""},
      {"the same file twice", ShellQuote(aes256) + " " + ShellQuote(aes256), "", "", aes256, "ana"},
      {"plain then AES-256, protection from AES-256", ShellQuote(plain) + " " + ShellQuote(aes256),
       " --protection-from " + ShellQuote(aes256), "", aes256, "ana"},
      {"AES-256 then RC4-40, protection from RC4-40", ShellQuote(aes256) + " " + ShellQuote(rc4),
       " --protection-from " + ShellQuote(rc4), "", rc4, "bia"},
      {"two passwords, unprotected", ShellQuote(aes256) + " " + ShellQuote(otherAes),
       " --unprotected", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one output path. A file left by an earlier row would break the check that a
    // refused merge writes nothing, or be judged in place of the new one.
    std::filesystem::remove(out);
    const auto merged =
        CliInEnglish("merge --out " + ShellQuote(out) + " " + c.inputs + passwords + c.options, dir);
    if (!c.refusedFile.empty()) {
      EXPECT_EQ(merged.exitCode, 1);
      // The message must name the input whose protection would be lost, which is the second one in
      // each refused row.
      EXPECT_NE(merged.err.find(c.refusedFile + ": its protection differs"), std::string::npos)
          << merged.err;
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_TRUE(test::QpdfAccepts(out, c.password));
    // Each merging row joins two inputs of two pages, 2 + 2 = 4.
    EXPECT_EQ(test::QpdfPageCount(out, c.password), 4);
    // Compares qpdf's report on the output with its report on the input it should resemble, both
    // opened with the same password, so the expected settings are not spelled out here.
    EXPECT_EQ(test::QpdfProtection(out, c.password),
              c.protectedLike.empty() ? "" : test::QpdfProtection(c.protectedLike, c.password));
    if (c.protectedLike.empty()) {
      EXPECT_NE(test::TextOf(out).find(test::PageText(1)), std::string::npos);
    } else {
      // Opening with the right password does not show that one is required; this does.
      EXPECT_FALSE(test::QpdfAccepts(out)) << "a password is needed";
    }
  }
}

TEST(MergeProtectionTest, WrongPasswordsAreErrorsThatSaySo) {
  test::TempDir dir;
  // The empty user password opens it, but the password given is wrong.
  const std::string open = Protected(dir, "open.pdf", "", "dona", "128");
  const std::string locked = Protected(dir, "locked.pdf", "ana", "dona", "128");
  const std::string out = (dir.Path() / "out.pdf").string();
  const std::string merge =
      "merge --out " + ShellQuote(out) + " " + ShellQuote(open) + " " + ShellQuote(locked);
  // The locked file gets its right password, so the error can only come from the other input.
  // Falling back to the empty user password would let this merge succeed and hide the mistake.
  const auto wrong =
      CliInEnglish(merge + test::PasswordFileOption(locked + "=ana\n" + open + "=WRONG", dir), dir);
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_NE(wrong.err.find(open + ": Encrypted PDF: wrong password"), std::string::npos)
      << wrong.err;
  // No password option at all this time, so the complaint must be about a missing password, not a
  // wrong one.
  const auto missing = CliInEnglish(
      "merge --out " + ShellQuote(out) + " " + ShellQuote(locked) + " " + ShellQuote(locked), dir);
  EXPECT_NE(missing.err.find("Password required"), std::string::npos) << missing.err;
  // Covers both merges above, which were given the same output path.
  EXPECT_FALSE(std::filesystem::exists(out));
  // With a single input the password file holds just the password, without a path in front.
  const auto resave = CliInEnglish("resave " + ShellQuote(locked) + " " + ShellQuote(out) +
                              test::PasswordFileOption("nope", dir),
                          dir);
  EXPECT_NE(resave.err.find("wrong password"), std::string::npos) << resave.err;
}

}  // namespace
}  // namespace rotulix::pdf
