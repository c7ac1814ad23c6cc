// rotulix-cli merge --out OUT IN1 IN2 ... [--outlines] [--password-file FILE]
//                  [--protection-from FILE | --unprotected]:
// joins the pages of the inputs, in order, into OUT, as the labelling job
// joins the students' copies. The output is named only by --out, so that
// `merge *.pdf` cannot write over the first match; "-" is standard input
// (for one input) or standard output. The result is written in full to a
// temporary file beside OUT and renamed into place (standard output gets it
// once it is read back); when an input cannot be opened (a wrong password
// included) the merge stops with a message naming it and OUT is not
// touched.
//
// OUT takes the protection of the first input, kept as it was read (both
// passwords, level and permissions). A merge never weakens protection
// silently: when another input is protected otherwise, the merge refuses
// and names it, unless --protection-from names the input whose protection
// OUT takes or --unprotected asks for a plain OUT.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/InputFileFailure.h"
#include "cli/OutputTarget.h"
#include "cli/PdfPasswords.h"
#include "cli/StandardStreams.h"
#include "cli/UsageError.h"
#include "cli/VerbRegistry.h"
#include "cli/WrittenReadBack.h"
#include "pdf/bytes/PDExceptions.h"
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
    "merge --out OUT IN1 IN2 ... [--outlines] [--password-file FILE] "
    "[--protection-from FILE | --unprotected]";

struct MergeOptions {
  fs::path output;
  std::vector<fs::path> inputs;
  bool outlines = false;
  std::optional<std::string> passwordFile;
  std::optional<fs::path> protectionFrom;
  bool unprotected = false;
};

// Raises UsageError for an output given without --out and for passwords
// given as arguments.
bool ParseMergeOptions(std::vector<std::string> args, MergeOptions& options) {
  RefuseCommandLinePasswords(args);
  options.passwordFile = TakeFileOption(args, "--password-file");
  options.output = TakeOutOption(args);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--outlines") {
      options.outlines = true;
    } else if (arg == "--unprotected") {
      options.unprotected = true;
    } else if (arg == "--protection-from") {
      if (i + 1 >= args.size()) return false;
      options.protectionFrom = fs::path(args[++i]);
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else {
      options.inputs.emplace_back(arg);
    }
  }
  if (options.output.empty() && !options.inputs.empty()) {
    throw UsageError(
        "the output is named with --out OUT (merge --out OUT IN1 IN2 ...); "
        "nothing was read or written");
  }
  if (std::count_if(options.inputs.begin(), options.inputs.end(), IsStandardStream) > 1) {
    throw UsageError("standard input (-) can be only one of the inputs");
  }
  return !options.inputs.empty() && !(options.unprotected && options.protectionFrom);
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

// An input opened with its password (the empty one unless given), to learn
// its protection; a wrong password is an error here, even for a file that
// the empty password would open.
struct OpenedInput {
  fs::path file;      // as named
  fs::path readable;  // where its bytes are: a copy of standard input for "-"
  std::string password;
  std::unique_ptr<TgtPDDocument> document;
  // What opens it (ProtectionFingerprint), empty for a plain file.
  std::string protection;
};

OpenedInput OpenInput(const fs::path& file, const fs::path& readable, std::string password) {
  OpenedInput input{file, readable, std::move(password), std::make_unique<TgtPDDocument>(), {}};
  input.document->SetPassword(input.password);
  try {
    input.document->LoadDocument(readable);
  } catch (const ExPDFError& error) {
    ThrowPdfLoadFailure(file, readable, error);
  }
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
  RefuseUnsafeOutput(options.output, options.inputs, true);
  const PdfPasswords passwords(options.passwordFile, options.inputs);
  std::optional<StandardInputCopy> standardInput;
  std::vector<OpenedInput> inputs;
  std::vector<fs::path> readables;
  for (const fs::path& file : options.inputs) {
    try {
      if (IsStandardStream(file)) standardInput.emplace();
      const fs::path readable = IsStandardStream(file) ? standardInput->Path() : file;
      readables.push_back(readable);
      RefuseUnopenableInput(file, readable);
      inputs.push_back(OpenInput(file, readable, passwords.For(file, readable)));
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
  const auto inputLoading = [&]() -> const OpenedInput* {
    for (const OpenedInput& input : inputs) {
      if (input.readable == merged.GetMergeFileName()) return &input;
    }
    return nullptr;
  };
  merged.OnPassword = [&](TgtPDFDocument&, std::string& password, bool& cont, int tries) {
    const OpenedInput* loading = inputLoading();
    if (!loading || tries > 0) {
      cont = false;
      return;
    }
    password = loading->password;
  };
  try {
    merged.MergeDocs(readables);
  } catch (const std::exception& e) {
    const OpenedInput* loading = inputLoading();
    std::cerr << "rotulix-cli merge: "
              << platform::EscapeForTerminal(
                     (loading ? loading->file : merged.GetMergeFileName()).string())
              << ": " << platform::EscapeForTerminal(e.what()) << "\n";
    return kExitFailure;
  }
  TgtPDBaseDoc& output = *merged.GetPDDocument()->GetBaseDoc();
  std::string password;
  std::string keptProtection;
  if (protection && !protection->protection.empty()) {
    output.KeepProtectionOf(*protection->document->GetBaseDoc());
    password = protection->password;
    keptProtection = protection->protection;
  } else {
    output.WriteUnprotected();
  }
  const int pages = merged.GetPageCount();
  WriteOutput(options.output, [&](const fs::path& temporary) {
    merged.SaveToFile(temporary, false, false);
    ReadBackWritten(temporary, password, pages, keptProtection);
  });
  return kExitOk;
}

const VerbRegistration kMerge({"merge", kUsage,
                               "Join the pages of PDF files, in order, into one file", RunMerge});

}  // namespace
}  // namespace rotulix::cli
