// The guard that removes a half-written file when SIGINT or SIGTERM stops
// the process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/InterruptCleanup.h"
#include "tests/support/TempFiles.h"

namespace rotulix::platform {
namespace {

namespace fs = std::filesystem;

// The guard resave keeps around its save: a signal while it is alive
// removes the temporary file and still ends the process by that signal; once
// it is gone, the signal no longer touches the file.
TEST(InterruptCleanupTest, SignalRemovesTheTemporaryFileWhileTheGuardLives) {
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
        InterruptCleanup guard(temporary);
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
}  // namespace rotulix::platform
