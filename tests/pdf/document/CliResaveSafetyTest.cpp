// rotulix-cli resave where it could leave damage behind: an update of a
// repaired file, and a resave stopped by a signal.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "cli/InterruptCleanup.h"

#include "tests/pdf/document/DocumentFixtures.h"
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
  const auto errors = dir.Path() / "stderr.txt";
  const auto result = test::RunCommand(
      std::string(ROTULIX_CLI_PATH) + " resave " + ShellQuote(input.string()) + " " +
      ShellQuote(output.string()) + " --incremental 2>" + ShellQuote(errors.string()));
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_NE(test::ReadFile(errors).find("full save"), std::string::npos);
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

// The guard resave keeps around its save: a signal while it is alive
// removes the temporary file and still ends the process by that signal; once
// it is gone, the signal no longer touches the file.
TEST(CliResaveSafetyTest, SignalRemovesTheTemporaryFileWhileTheSaveRuns) {
  struct Case {
    int signalNumber;
    bool guardAlive;
  };
  for (const Case& c : {Case{SIGTERM, true}, Case{SIGINT, true}, Case{SIGTERM, false}}) {
    SCOPED_TRACE(std::string(strsignal(c.signalNumber)) + (c.guardAlive ? " during" : " after"));
    test::TempDir dir;
    const fs::path temporary = dir.Write(".out.pdf.tmp-1", "%PDF-1.4 partial");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      {
        cli::InterruptCleanup guard(temporary);
        if (c.guardAlive) std::raise(c.signalNumber);
      }
      std::raise(c.signalNumber);
      ::_exit(0);  // not reached: the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalNumber) << status;
    EXPECT_EQ(fs::exists(temporary), !c.guardAlive);
  }
}

}  // namespace
}  // namespace rotulix::pdf
