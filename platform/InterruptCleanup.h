#pragma once

#include <csignal>
#include <filesystem>

namespace rotulix::platform {

// While alive, removes the given temporary file when the process is stopped
// by SIGINT or SIGTERM, then lets the signal end the process as it would
// have. One at a time; the previous handlers come back on destruction.
class InterruptCleanup {
 public:
  explicit InterruptCleanup(const std::filesystem::path& temporary);
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

 private:
  bool FInstalled = false;
  struct sigaction FPreviousInt {};
  struct sigaction FPreviousTerm {};
};

}  // namespace rotulix::platform
