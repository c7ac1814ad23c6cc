#include "cli/PdfOptions.h"

namespace rotulix::cli {

bool ParsePdfOptions(const std::vector<std::string>& args, std::size_t expectedFiles,
                     PdfOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--password") {
      if (i + 1 >= args.size()) return false;
      options.password = args[++i];
    } else if (arg.rfind("--password=", 0) == 0) {
      options.password = arg.substr(11);
    } else if (arg == "--incremental") {
      options.incremental = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else {
      options.files.push_back(arg);
    }
  }
  return options.files.size() == expectedFiles;
}

}  // namespace rotulix::cli
