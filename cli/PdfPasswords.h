#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rotulix::cli {

// Where the PDF passwords of a verb come from, never its arguments (which
// every user of the machine can read in /proc): a password file, the
// ROTULIX_PDF_PASSWORD environment variable, or a prompt on the terminal.
inline constexpr const char* kPdfPasswordEnvironment = "ROTULIX_PDF_PASSWORD";

// Refuses (UsageError) the options that used to take a PDF password as an
// argument, naming the three ways that replace them.
void RefuseCommandLinePasswords(const std::vector<std::string>& args);

class PdfPasswords {
 public:
  // file holds one password for every input, or "FILE=PASSWORD" lines, one
  // per input, lines for other files passed over (a single line is read
  // as FILE=PASSWORD only when FILE is an input); "-" reads it from
  // standard input. Without a file, the
  // environment variable gives one password for every input. Reads the
  // file now, at most 64 KiB of it.
  PdfPasswords(const std::optional<std::string>& file,
               const std::vector<std::filesystem::path>& inputs);

  // The password for input as named on the command line (readable is where
  // its bytes are, a copy for "-"): the one given; else, when it does not
  // open without one and standard input is a terminal, the one typed at
  // the prompt, without echo; else the empty password.
  std::string For(const std::filesystem::path& input, const std::filesystem::path& readable) const;

 private:
  std::optional<std::string> FEveryInput;
  std::map<std::filesystem::path, std::string> FByInput;  // names as given, normalised
};

}  // namespace rotulix::cli
