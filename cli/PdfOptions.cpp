#include "cli/PdfOptions.h"

#include "cli/OutputTarget.h"
#include "cli/PdfPasswords.h"

namespace rotulix::cli {

bool ParsePdfOptions(std::vector<std::string> args, std::size_t expectedFiles,
                     PdfOptions& options) {
  RefuseCommandLinePasswords(args);
  options.passwordFile = TakeFileOption(args, "--password-file");
  options.out = TakeOutOption(args);
  for (const std::string& arg : args) {
    if (arg == "--incremental") {
      options.incremental = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else {
      options.files.push_back(arg);
    }
  }
  return options.files.size() + (options.out.empty() ? 0 : 1) == expectedFiles;
}

}  // namespace rotulix::cli
