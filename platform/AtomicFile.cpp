#include "platform/AtomicFile.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace rotulix::platform {

namespace fs = std::filesystem;

fs::path TemporaryPathBeside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                           "-" + std::to_string(counter++);
  return target.parent_path() / name;
}

void WriteFileAtomically(const fs::path& target,
                         const std::function<void(const fs::path&)>& write) {
  const fs::path temporary = TemporaryPathBeside(target);
  try {
    write(temporary);
    fs::rename(temporary, target);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
}

}  // namespace rotulix::platform
