#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}  // namespace CLI

namespace rotulix::cli {

// Options shared by the PDF verbs: the output named by --out, or by a
// positional OUT where the verb takes one, and the file the passwords come
// from (PdfPasswords).
struct PdfOptions {
  std::string input;
  std::string outArgument;  // the positional OUT
  std::filesystem::path out;  // --out
  std::optional<std::string> passwordFile;
  bool incremental = false;
  // Refuse an input that reading had to mend.
  bool strict = false;
  bool quiet = false;
};

// --password-file FILE: where the PDF passwords come from.
void DeclarePasswordFileOption(CLI::App& verb, std::optional<std::string>& file);

// --out FILE ("-": standard output).
void DeclareOutOption(CLI::App& verb, std::filesystem::path& out, const char* help);

// The output of a verb that takes it as OUT or by --out (namedByOut says
// which); raises UsageError when neither or both name it.
std::filesystem::path OutputOf(const PdfOptions& options, bool& namedByOut);

}  // namespace rotulix::cli
