// rotulix-cli merge OUT IN1 IN2 ... [--outlines] [--password-for FILE=P]
//                  [--protection-from FILE | --unprotected]:
// joins the pages of the inputs, in order, into OUT, as the labelling job
// joins the students' copies. The result is written in full to a temporary
// file beside OUT and renamed into place; when an input cannot be opened
// (a wrong password included) the merge stops with a message naming it and
// OUT is not touched.
//
// OUT takes the protection of the first input, kept as it was read (both
// passwords, level and permissions). A merge never weakens protection
// silently: when another input is protected otherwise, the merge refuses
// and names it, unless --protection-from names the input whose protection
// OUT takes or --unprotected asks for a plain OUT.
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/VerbRegistry.h"
#include "cli/WrittenReadBack.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/security/ProtectionFingerprint.h"
#include "platform/AtomicFile.h"
#include "platform/text/TerminalText.h"

namespace rotulix::cli {
namespace {

using namespace rotulix::pdf;
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "merge OUT IN1 IN2 ... [--outlines] [--password-for FILE=P] "
    "[--protection-from FILE | --unprotected]";

struct MergeOptions {
  fs::path output;
  std::vector<fs::path> inputs;
  bool outlines = false;
  std::map<fs::path, std::string> passwords;  // by input as given
  std::optional<fs::path> protectionFrom;
  bool unprotected = false;
};

// --password-for takes FILE=P, split at the first "=" (passwords may hold
// "=", file names rarely do).
bool ParseMergeOptions(const std::vector<std::string>& args, MergeOptions& options) {
  std::vector<fs::path> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--outlines") {
      options.outlines = true;
    } else if (arg == "--unprotected") {
      options.unprotected = true;
    } else if (arg == "--protection-from") {
      if (i + 1 >= args.size()) return false;
      options.protectionFrom = fs::path(args[++i]);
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
  if (files.size() < 2 || (options.unprotected && options.protectionFrom)) return false;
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

// An input opened with its password (the empty one unless given), to learn
// its protection; a wrong password is an error here, even for a file that
// the empty password would open.
struct OpenedInput {
  fs::path file;
  std::unique_ptr<TgtPDDocument> document;
  // What opens it (ProtectionFingerprint), empty for a plain file.
  std::string protection;
};

OpenedInput OpenInput(const fs::path& file, const std::string* password) {
  OpenedInput input{file, std::make_unique<TgtPDDocument>(), {}};
  input.document->SetPassword(password ? *password : "");
  input.document->LoadDocument(file);
  input.protection = ProtectionFingerprint(*input.document->GetBaseDoc());
  return input;
}

// The input whose protection the output takes: the one named, else the
// first; nullptr for a plain output. Refuses with a message naming the
// first input whose protection the output would not carry.
const OpenedInput* ProtectionSource(const MergeOptions& options,
                                    const std::vector<OpenedInput>& inputs, std::string& refusal) {
  if (options.unprotected) return nullptr;
  if (options.protectionFrom) {
    for (const OpenedInput& input : inputs) {
      if (SameFile(input.file, *options.protectionFrom)) return &input;
    }
    refusal = options.protectionFrom->string() + ": --protection-from names no input";
    return nullptr;
  }
  const OpenedInput& first = inputs.front();
  for (const OpenedInput& input : inputs) {
    if (input.protection.empty() || input.protection == first.protection) continue;
    refusal = input.file.string() + ": its protection differs from the first input's, which " +
              "the output takes; name the input to take it from with --protection-from FILE, " +
              "or ask for a plain output with --unprotected";
    return nullptr;
  }
  return &first;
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

  std::vector<OpenedInput> inputs;
  for (const fs::path& file : options.inputs) {
    try {
      inputs.push_back(OpenInput(file, PasswordFor(options, file)));
    } catch (const std::exception& e) {
      std::cerr << "rotulix-cli merge: " << platform::EscapeForTerminal(file.string()) << ": "
                << platform::EscapeForTerminal(e.what()) << "\n";
      return kExitFailure;
    }
  }
  std::string refusal;
  const OpenedInput* protection = ProtectionSource(options, inputs, refusal);
  if (!refusal.empty()) {
    std::cerr << "rotulix-cli merge: " << platform::EscapeForTerminal(refusal) << "\n";
    return kExitFailure;
  }

  TgtPDFDocument merged;
  if (options.outlines) merged.SetMergeOptions(moIncludeOutlines);
  // Every source asks this handler; the merge says which file is loading.
  // A file gets its password once: asked again, the password was wrong.
  merged.OnPassword = [&](TgtPDFDocument&, std::string& password, bool& cont, int tries) {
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
    std::cerr << "rotulix-cli merge: "
              << platform::EscapeForTerminal(merged.GetMergeFileName().string()) << ": "
              << platform::EscapeForTerminal(e.what()) << "\n";
    return kExitFailure;
  }
  TgtPDBaseDoc& output = *merged.GetPDDocument()->GetBaseDoc();
  std::string password;
  std::string keptProtection;
  if (protection && !protection->protection.empty()) {
    output.KeepProtectionOf(*protection->document->GetBaseDoc());
    if (const std::string* given = PasswordFor(options, protection->file)) password = *given;
    keptProtection = protection->protection;
  } else {
    output.WriteUnprotected();
  }
  const int pages = merged.GetPageCount();
  platform::WriteFileAtomically(options.output, [&](const fs::path& temporary) {
    merged.SaveToFile(temporary, false, false);
    ReadBackWritten(temporary, password, pages, keptProtection);
  });
  return kExitOk;
}

const VerbRegistration kMerge({"merge", kUsage,
                               "Join the pages of PDF files, in order, into one file", RunMerge});

}  // namespace
}  // namespace rotulix::cli
