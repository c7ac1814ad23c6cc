/*
 * Replaces a file by writing a hidden sibling first and renaming it over the target. The sibling
 * sits in the target's own folder because a rename cannot cross filesystems. A trial create and
 * remove comes first, so an unwritable folder is reported before the caller's write function
 * starts.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

#include "platform/Leftovers.h"

namespace rotulix::platform {

namespace fs = std::filesystem;

void PrepareToWriteBeside(const fs::path& target, const fs::path& temporary) {
  RemoveLeftoverFilesBeside(target);
  // O_EXCL makes the trial fail when the name already exists, instead of opening a file that
  // something else made.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    throw std::system_error(errno, std::generic_category(),
                            "cannot write " + fs::absolute(target).string());
  }
  ::close(fd);
  std::error_code ignored;
  fs::remove(temporary, ignored);
}

fs::path TemporaryPathBeside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                           "-" + std::to_string(counter++);
  return target.parent_path() / name;
}

void WriteFileAtomically(const fs::path& target,
                         const std::function<void(const fs::path&)>& write) {
  const fs::path temporary = TemporaryPathBeside(target);
  PrepareToWriteBeside(target, temporary);
  try {
    write(temporary);
    fs::rename(temporary, target);
  } catch (...) {
    // Taking an error code keeps a failed removal from replacing the exception being rethrown.
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
}

}  // namespace rotulix::platform
