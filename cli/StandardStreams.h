#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace rotulix::cli {

// "-" names standard input where a verb reads a PDF, and standard output
// where it writes one.
bool IsStandardStream(const std::filesystem::path& name);

// Standard input read whole into a private temporary file, which the PDF
// code can seek in; the file goes away with this object, or with the
// process when it is stopped by SIGINT or SIGTERM. Refuses (std::runtime_error)
// more than kMaxBytes, so a endless pipe cannot fill the disk.
class StandardInputCopy {
 public:
  static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{2} << 30;

  StandardInputCopy();
  ~StandardInputCopy();
  StandardInputCopy(const StandardInputCopy&) = delete;
  StandardInputCopy& operator=(const StandardInputCopy&) = delete;

  const std::filesystem::path& Path() const { return FFile; }

 private:
  std::filesystem::path FFolder;
  std::filesystem::path FFile;
};

// A private temporary folder, removed with what it holds when this object
// goes.
class PrivateTemporaryFolder {
 public:
  PrivateTemporaryFolder();
  ~PrivateTemporaryFolder();
  PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
  PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return FFolder; }

 private:
  std::filesystem::path FFolder;
};

// Copies a finished file to standard output; throws when the output
// cannot take it all (a closed pipe, a full disk).
void CopyToStandardOutput(const std::filesystem::path& file);

// Calls write with a temporary path, then gives what it wrote the output's
// name: renamed over output (platform::WriteFileAtomically), or, for "-",
// copied to standard output only once write has returned, so a failed
// write sends nothing.
void WriteOutput(const std::filesystem::path& output,
                 const std::function<void(const std::filesystem::path&)>& write);

}  // namespace rotulix::cli
