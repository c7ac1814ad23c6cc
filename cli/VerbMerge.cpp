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
#include <CLI/CLI.hpp>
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
#include "cli/PdfOptions.h"
#include "cli/PdfPasswords.h"
#include "cli/StandardStreams.h"
#include "cli/UsageError.h"
#include "cli/VerbRegistry.h"
#include "cli/WarningLines.h"
#include "cli/WrittenReadBack.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/document/PDDocument.h"
#include "pdf/document/UnusablePageContents.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/security/ProtectionFingerprint.h"
#include "platform/AtomicFile.h"
#include "platform/text/TerminalText.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace {

using namespace rotulix::pdf;
namespace fs = std::filesystem;

std::string Usage() {
  return _("merge --out OUT IN1 IN2 ... [--outlines] [--password-file FILE] "
           "[--protection-from FILE | --unprotected] [-q|--quiet]");
}

struct MergeOptions {
  fs::path output;
  std::vector<fs::path> inputs;
  bool outlines = false;
  std::optional<std::string> passwordFile;
  std::optional<fs::path> protectionFrom;
  bool unprotected = false;
  bool quiet = false;
};

// Raises UsageError for an output given without --out, for two standard
// inputs and for options that exclude each other.
void CheckMergeOptions(const MergeOptions& options) {
  if (options.output.empty()) {
    throw UsageError(
        _("the output is named with --out OUT (merge --out OUT IN1 IN2 ...); "
          "nothing was read or written"));
  }
  if (std::count_if(options.inputs.begin(), options.inputs.end(), IsStandardStream) > 1) {
    throw UsageError(_("standard input (-) can be only one of the inputs"));
  }
  if (options.unprotected && options.protectionFrom) {
    throw UsageError(_("--protection-from and --unprotected cannot be given together"));
  }
}

// Reads every object of an opened input; true when that had to mend it,
// which is said on standard error, one line per mend, unless quiet.
bool SayWhatWasMended(TgtPDDocument& document, const fs::path& file, bool quiet) {
  TgtPDBaseDoc& base = *document.GetBaseDoc();
  document.GetPageCount();
  base.ReadEveryObject();
  PagesWithUnusableContents(document);
  if (!base.WasRepaired()) return false;
  if (quiet) return true;
  const std::string prefix =
      "rotulix-cli merge: " + platform::EscapeForTerminal(file.string()) + ": ";
  PrintMendedLines(base.GetWarnings(), prefix, std::cerr);
  return true;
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
    refusal = platform::FormatText(_("{0}: --protection-from names no input"),
                                   options.protectionFrom->string());
    return nullptr;
  }
  const OpenedInput& first = inputs.front();
  for (const OpenedInput& input : inputs) {
    if (input.protection.empty() || input.protection == first.protection) continue;
    refusal = platform::FormatText(
        _("{0}: its protection differs from the first input's, which the output takes; name the "
          "input to take it from with --protection-from FILE, or ask for a plain output with "
          "--unprotected"),
        input.file.string());
    return nullptr;
  }
  return &first;
}

int RunMerge(const MergeOptions& options) {
  CheckMergeOptions(options);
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
  bool repaired = false;
  for (OpenedInput& input : inputs) {
    repaired = SayWhatWasMended(*input.document, input.file, options.quiet) || repaired;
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
  return repaired ? kExitRepaired : kExitOk;
}

VerbRun DeclareMerge(CLI::App& verb) {
  auto options = std::make_shared<MergeOptions>();
  verb.add_option(N_("IN"), options->inputs,
                  _("The PDF files to join, in order (\"-\": standard input)"))
      ->required()
      ->type_name(N_("FILE"));
  verb.add_option("--out", options->output,
                  _("Where to write the joined file, replacing it (\"-\": standard output)"))
      ->type_name(N_("FILE"));
  verb.add_flag("--outlines", options->outlines, _("Keep the inputs' bookmarks"));
  DeclarePasswordFileOption(verb, options->passwordFile);
  verb.add_option_function<std::string>(
          "--protection-from", [options](const std::string& file) { options->protectionFrom = file; },
          _("The input whose protection the output takes"))
      ->type_name(N_("FILE"));
  verb.add_flag("--unprotected", options->unprotected, _("Write the output without protection"));
  DeclareQuiet(verb, options->quiet);
  return [options] { return RunMerge(*options); };
}

const VerbRegistration kMerge({"merge", Usage, N_("Join the pages of PDF files, in order, into one file"),
                               DeclareMerge, RefuseCommandLinePasswords});

}  // namespace
}  // namespace rotulix::cli
