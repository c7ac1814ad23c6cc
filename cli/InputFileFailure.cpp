/*
 * Checks input files before and after a PDF load and turns what is wrong into an InputFileFailure.
 * Callers pass two paths: the one to show the user and the one where the bytes are, which differ
 * when the input was copied elsewhere first.
 */
#include "cli/InputFileFailure.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

namespace rotulix::cli {
namespace {

// A descriptor closed when it goes out of scope.
class OpenedForReading {
 public:
  explicit OpenedForReading(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenedForReading() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  OpenedForReading(const OpenedForReading&) = delete;
  OpenedForReading& operator=(const OpenedForReading&) = delete;
  int Descriptor() const { return fd_; }

 private:
  int fd_;
};

std::string SystemReason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// {0}: what could not be done ("cannot open"), {1}: the system's reason.
std::string Reason(const std::string& cannotOpen, const std::string& why) {
  return platform::FormatText(_("{0}: {1}"), cannotOpen.empty() ? _("cannot open") : cannotOpen,
                              why);
}

}  // namespace

void RefuseUnopenableInput(const std::filesystem::path& shown,
                           const std::filesystem::path& readable, const std::string& cannotOpen) {
  const OpenedForReading file(readable);
  if (file.Descriptor() < 0) {
    // errno still holds open's error here; a system call placed in between could overwrite it.
    throw InputFileFailure(shown, Reason(cannotOpen, SystemReason(errno)));
  }
  struct stat status {};
  // Opening a folder read-only succeeds on Linux, so it has to be told apart here. If fstat itself
  // fails, the file is let through.
  if (::fstat(file.Descriptor(), &status) == 0 && S_ISDIR(status.st_mode)) {
    throw InputFileFailure(shown, Reason(cannotOpen, SystemReason(EISDIR)));
  }
}

bool HasPdfHeader(const std::filesystem::path& readable) {
  const OpenedForReading file(readable);
  if (file.Descriptor() < 0) return false;
  char head[1024];
  // One read of at most 1024 bytes. The header may follow other bytes, but must lie whole within
  // what was read.
  const ssize_t count = ::read(file.Descriptor(), head, sizeof head);
  if (count <= 0) return false;
  return std::string_view(head, static_cast<std::size_t>(count)).find("%PDF-") !=
         std::string_view::npos;
}

void ThrowPdfLoadFailure(const std::filesystem::path& shown, const std::filesystem::path& readable,
                         const std::exception& cause) {
  // HasPdfHeader opens the file anew and also returns false for one that is empty or can no longer
  // be read.
  if (!HasPdfHeader(readable)) throw InputFileFailure(shown, _("not a PDF (no %PDF header)"));
  throw InputFileFailure(shown, cause.what());
}

}  // namespace rotulix::cli
