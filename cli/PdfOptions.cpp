/*
 * Declares the options that PDF verbs share and settles which of the two ways of naming the output
 * was used.
 */
#include "cli/PdfOptions.h"

#include <CLI/CLI.hpp>

#include "cli/UsageError.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {

void DeclarePasswordFileOption(CLI::App& verb, std::optional<std::string>& file) {
  // The callback writes through the reference, so file must outlive the parsing; it stays empty
  // when the option is absent, which PdfPasswords tells apart from a given name.
  verb.add_option_function<std::string>(
          "--password-file", [&file](const std::string& name) { file = name; },
          _("Read the PDF passwords from FILE (\"-\": standard input): one for every input, or "
            "FILE=PASSWORD lines"))
      ->type_name(N_("FILE"));
}

void DeclareOutOption(CLI::App& verb, std::filesystem::path& out, const char* help) {
  verb.add_option("--out", out, help)->type_name(N_("FILE"));
}

std::filesystem::path OutputOf(const PdfOptions& options, bool& namedByOut) {
  // An empty path stands for an absent --out. The flag is what lets RefuseUnsafeOutput accept an
  // existing file.
  namedByOut = !options.out.empty();
  if (namedByOut && !options.outArgument.empty()) {
    throw UsageError(_("the output is named twice, as OUT and by --out"));
  }
  if (!namedByOut && options.outArgument.empty()) {
    throw UsageError(_("the output is missing: name it as OUT or with --out OUT"));
  }
  return namedByOut ? options.out : std::filesystem::path(options.outArgument);
}

}  // namespace rotulix::cli
