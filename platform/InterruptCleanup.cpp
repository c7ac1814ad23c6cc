#include "platform/InterruptCleanup.h"

#include <unistd.h>
#include <cstring>

namespace rotulix::platform {

namespace {

// The path lives in static storage: a signal handler may only call
// async-signal-safe functions (unlink, signal, raise) and touch such data.
char gTemporaryPath[4096];

extern "C" void RemoveTemporaryAndDie(int signalNumber) {
  if (gTemporaryPath[0] != '\0') ::unlink(gTemporaryPath);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

}  // namespace

InterruptCleanup::InterruptCleanup(const std::filesystem::path& temporary) {
  const std::string text = temporary.string();
  if (text.size() >= sizeof gTemporaryPath) return;  // no cleanup rather than a wrong file
  std::memcpy(gTemporaryPath, text.c_str(), text.size() + 1);
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryAndDie;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &FPreviousInt);
  sigaction(SIGTERM, &action, &FPreviousTerm);
  FInstalled = true;
}

InterruptCleanup::~InterruptCleanup() {
  if (!FInstalled) return;
  sigaction(SIGINT, &FPreviousInt, nullptr);
  sigaction(SIGTERM, &FPreviousTerm, nullptr);
  gTemporaryPath[0] = '\0';
}

}  // namespace rotulix::platform
