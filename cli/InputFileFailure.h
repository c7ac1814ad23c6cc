#pragma once

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace rotulix::cli {

// An input named on the command line that cannot be used. what() is the
// reason alone; main prints "rotulix-cli VERB: FILE: REASON" on one line,
// the file name escaped.
class InputFileFailure : public std::runtime_error {
 public:
  InputFileFailure(std::filesystem::path file, const std::string& reason)
      : std::runtime_error(reason), file_(std::move(file)) {}
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

// Raises InputFileFailure for shown when readable (where its bytes are)
// cannot be opened for reading, with the system's reason, or is a folder;
// cannotOpen is the reason's start (translated; empty: "cannot open" in
// the reader's language).
void RefuseUnopenableInput(const std::filesystem::path& shown,
                           const std::filesystem::path& readable,
                           const std::string& cannotOpen = {});

// True when the first KiB of readable holds the "%PDF-" header.
bool HasPdfHeader(const std::filesystem::path& readable);

// The InputFileFailure for a PDF input that did not load: "not a PDF" when
// it has no header, else what loading said.
[[noreturn]] void ThrowPdfLoadFailure(const std::filesystem::path& shown,
                                      const std::filesystem::path& readable,
                                      const std::exception& cause);

}  // namespace rotulix::cli
