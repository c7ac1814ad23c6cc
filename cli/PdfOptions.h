#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rotulix::cli {

// Options shared by the PDF verbs: positional file names, the output named
// by --out, and the file the passwords come from (PdfPasswords).
struct PdfOptions {
  std::vector<std::string> files;
  std::filesystem::path out;
  std::optional<std::string> passwordFile;
  bool incremental = false;
  // Refuse an input that reading had to mend.
  bool strict = false;
};

// Reads args into options; false when the count of files (--out's
// included) is not expectedFiles or an option is unknown or incomplete.
// Raises UsageError for a password given as an argument.
bool ParsePdfOptions(std::vector<std::string> args, std::size_t expectedFiles, PdfOptions& options);

}  // namespace rotulix::cli
