// rotulix-cli merge OUT IN1 IN2 ... [--outlines] [--password-for FILE=P]:
// joins the pages of the inputs, in order, into OUT, as the labelling job
// joins the students' copies. The result is written in full to a temporary
// file beside OUT and renamed into place; when an input cannot be opened
// the merge stops with a message naming it and OUT is not touched.
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "cli/VerbRegistry.h"
#include "pdf/facade/PDFDocument.h"
#include "platform/AtomicFile.h"

namespace rotulix::cli {
namespace {

using namespace rotulix::pdf;
namespace fs = std::filesystem;

constexpr const char* kUsage = "merge OUT IN1 IN2 ... [--outlines] [--password-for FILE=P]";

struct MergeOptions {
  fs::path output;
  std::vector<fs::path> inputs;
  bool outlines = false;
  std::map<fs::path, std::string> passwords;  // by input as given
};

// --password-for takes FILE=P, split at the first "=" (passwords may hold
// "=", file names rarely do).
bool ParseMergeOptions(const std::vector<std::string>& args, MergeOptions& options) {
  std::vector<fs::path> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--outlines") {
      options.outlines = true;
    } else if (arg == "--password-for") {
      if (i + 1 >= args.size()) return false;
      const std::string& value = args[++i];
      const std::size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0) return false;
      options.passwords[fs::path(value.substr(0, equals)).lexically_normal()] =
          value.substr(equals + 1);
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.size() < 2) return false;
  options.output = files.front();
  options.inputs.assign(files.begin() + 1, files.end());
  return true;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

// The password given for file, matched by the name as given or as the same
// file on disk.
const std::string* PasswordFor(const MergeOptions& options, const fs::path& file) {
  if (const auto found = options.passwords.find(file.lexically_normal());
      found != options.passwords.end()) {
    return &found->second;
  }
  for (const auto& [name, password] : options.passwords) {
    if (SameFile(name, file)) return &password;
  }
  return nullptr;
}

int RunMerge(const std::vector<std::string>& args) {
  MergeOptions options;
  if (!ParseMergeOptions(args, options)) {
    std::cerr << "usage: rotulix-cli " << kUsage << "\n";
    return kExitUsage;
  }
  for (const fs::path& input : options.inputs) {
    if (SameFile(input, options.output)) {
      std::cerr << "rotulix-cli merge: the output must not be one of the inputs\n";
      return kExitFailure;
    }
  }

  TgtPDFDocument merged;
  if (options.outlines) merged.SetMergeOptions(moIncludeOutlines);
  // Every source asks this handler; the merge says which file is loading.
  // A file gets its password once: asked again, the password was wrong.
  merged.OnPassword = [&](TgtCustomPDFDocument&, std::string& password, bool& cont, int tries) {
    const std::string* given = PasswordFor(options, merged.GetMergeFileName());
    if (!given || tries > 0) {
      cont = false;
      return;
    }
    password = *given;
  };
  try {
    merged.MergeDocs(options.inputs);
  } catch (const std::exception& e) {
    std::cerr << "rotulix-cli merge: " << merged.GetMergeFileName().string() << ": " << e.what()
              << "\n";
    return kExitFailure;
  }
  platform::WriteFileAtomically(options.output, [&merged](const fs::path& temporary) {
    merged.SaveToFile(temporary, false, false);
  });
  return kExitOk;
}

const VerbRegistration kMerge({"merge", kUsage,
                               "Join the pages of PDF files, in order, into one file", RunMerge});

}  // namespace
}  // namespace rotulix::cli
