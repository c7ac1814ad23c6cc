/*
 * Lets the verbs work with pipes although the PDF code wants real, seekable files. Standard input
 * is drained into a file in a fresh private folder before reading starts, and output is first
 * finished under a temporary name, then copied to the standard output descriptor. Each class here
 * owns its folder, so a path it hands out is good only while that object lives.
 */
#include "cli/StandardStreams.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/InterruptCleanup.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace fs = std::filesystem;

namespace {

fs::path MakePrivateFolder() {
  std::string pattern = (fs::temp_directory_path() / "rotulix-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy
  // rather than the string itself. It creates the folder with access for the owner alone.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), _("cannot make a temporary folder"));
  }
  return fs::path(name.data());
}

void WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    // A pipe may take only part of the data: if 40000 of 65536 bytes go through, the next round
    // offers the remaining 25536. A signal that interrupts the call before any byte is written
    // just repeats it.
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      throw std::system_error(errno, std::generic_category(), _("cannot write standard output"));
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

bool IsStandardStream(const fs::path& name) {
  return name == "-";
}

PrivateTemporaryFolder::PrivateTemporaryFolder() : FFolder(MakePrivateFolder()) {}

PrivateTemporaryFolder::~PrivateTemporaryFolder() {
  std::error_code ignored;
  fs::remove_all(FFolder, ignored);
}

StandardInputCopy::StandardInputCopy()
    : FFolder(MakePrivateFolder()), FFile(FFolder / "stdin.pdf") {
  // When a constructor throws, its destructor does not run, so the folder has to be removed here
  // before the exception travels on.
  try {
    std::FILE* copy = std::fopen(FFile.c_str(), "wb");
    if (copy == nullptr) {
      throw std::system_error(errno, std::generic_category(), _("cannot keep standard input"));
    }
    platform::InterruptCleanup cleanup(FFile);
    std::vector<char> buffer(1 << 16);
    std::uintmax_t total = 0;
    for (;;) {
      const ssize_t got = ::read(STDIN_FILENO, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        std::fclose(copy);
        throw std::system_error(errno, std::generic_category(), _("cannot read standard input"));
      }
      if (got == 0) break;
      total += static_cast<std::uintmax_t>(got);
      // The total is tested before the chunk is written, so the copy never grows past kMaxBytes;
      // exactly 2 GiB is still accepted.
      if (total > kMaxBytes || std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), copy) !=
                                   static_cast<std::size_t>(got)) {
        std::fclose(copy);
        throw std::runtime_error(total > kMaxBytes
                                     ? _("standard input holds more than 2 GiB; give a file instead")
                                     : _("cannot keep standard input"));
      }
    }
    // fclose flushes what stdio still holds, so a full disk may show up only here.
    if (std::fclose(copy) != 0) throw std::runtime_error(_("cannot keep standard input"));
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
    throw;
  }
}

StandardInputCopy::~StandardInputCopy() {
  std::error_code ignored;
  fs::remove_all(FFolder, ignored);
}

void CopyToStandardOutput(const fs::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) {
    throw std::runtime_error(platform::FormatText(_("cannot read back {0}"), file.string()));
  }
  std::vector<char> buffer(1 << 16);
  try {
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) {
      WriteAll(STDOUT_FILENO, buffer.data(), got);
    }
  } catch (...) {
    std::fclose(in);
    throw;
  }
  std::fclose(in);
}

void WriteOutput(const fs::path& output, const std::function<void(const fs::path&)>& write) {
  if (!IsStandardStream(output)) {
    platform::WriteFileAtomically(output, write);
    return;
  }
  const PrivateTemporaryFolder folder;
  const fs::path finished = folder.Path() / "out.pdf";
  {
    platform::InterruptCleanup cleanup(finished);
    write(finished);
  }
  CopyToStandardOutput(finished);
}

}  // namespace rotulix::cli
