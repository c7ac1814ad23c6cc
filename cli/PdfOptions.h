#pragma once

#include <string>
#include <vector>

namespace rotulix::cli {

// Options shared by the PDF verbs: positional file names and the password
// (--password '' is the empty password).
struct PdfOptions {
  std::vector<std::string> files;
  std::string password;
  bool incremental = false;
  // Refuse an input that reading had to mend.
  bool strict = false;
};

// Reads args into options; false when the count of files is not
// expectedFiles or an option is unknown or incomplete.
bool ParsePdfOptions(const std::vector<std::string>& args, std::size_t expectedFiles,
                     PdfOptions& options);

}  // namespace rotulix::cli
