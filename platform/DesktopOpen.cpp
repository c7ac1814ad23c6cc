#include "platform/DesktopOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

extern char** environ;

namespace rotulix::platform {

bool OpenWithDesktop(const std::filesystem::path& file) {
  std::string program = "xdg-open";
  std::string argument = file.string();
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open may stay until the viewer closes: reap it on a thread of its
  // own so the caller never waits and no zombie stays behind.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace rotulix::platform
