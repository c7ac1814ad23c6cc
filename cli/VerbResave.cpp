// rotulix-cli resave IN OUT | IN --out OUT [--password-file FILE] [--incremental] [--strict]:
// loads a PDF and writes it back ("-" as IN reads standard input, as OUT
// writes standard output). The output goes to a temporary file beside OUT
// that is renamed into place, so a failure never leaves a half-written OUT;
// standard output gets the file only once it is written and read back. IN
// is never modified: writing over IN itself is refused, and so is a
// positional OUT that exists (--out OUT replaces it). An interrupted
// resave (SIGINT, SIGTERM) removes its temporary file. A repaired input is
// always written whole; with --strict, an input that reading had to mend
// is refused and nothing is written.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/InputFileFailure.h"
#include "cli/OutputTarget.h"
#include "cli/PdfOptions.h"
#include "cli/PdfPasswords.h"
#include "cli/StandardStreams.h"
#include "cli/VerbRegistry.h"
#include "cli/WarningLines.h"
#include "cli/WrittenReadBack.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "pdf/document/UnusablePageContents.h"
#include "pdf/security/ProtectionFingerprint.h"
#include "platform/AtomicFile.h"
#include "platform/InterruptCleanup.h"
#include "platform/text/TerminalText.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace {

using namespace rotulix::pdf;
namespace fs = std::filesystem;

// True when reading the pages and every object of the input mended
// nothing; otherwise says what was mended (for --strict).
bool ReadsWithoutMending(TgtPDDocument& doc, const fs::path& input) {
  TgtPDBaseDoc& base = *doc.GetBaseDoc();
  doc.GetPageCount();
  base.ReadEveryObject();
  PagesWithUnusableContents(doc);
  if (!base.WasRepaired()) return true;
  std::cerr << "rotulix-cli resave: "
            << platform::FormatText(
                   _("{0} is damaged and reading it had to mend it; --strict writes nothing:"),
                   platform::EscapeForTerminal(input.string()))
            << "\n";
  PrintWarnings(base.GetWarnings(), "  ", std::cerr);
  return false;
}

// Says on standard error what reading the input had to mend, one line per
// mend as info lists them; the repaired document is still written.
void SayWhatWasMended(TgtPDDocument& doc, const fs::path& input, bool quiet) {
  TgtPDBaseDoc& base = *doc.GetBaseDoc();
  doc.GetPageCount();
  base.ReadEveryObject();
  PagesWithUnusableContents(doc);
  if (!base.WasRepaired() || quiet) return;
  const std::string prefix =
      "rotulix-cli resave: " + platform::EscapeForTerminal(input.string()) + ": ";
  PrintMendedLines(base.GetWarnings(), prefix, std::cerr);
}

std::string Usage() {
  return _("resave IN OUT | IN --out OUT [--password-file FILE] [--incremental] [--strict] "
           "[-q|--quiet]");
}

int RunResave(const PdfOptions& options) {
  const fs::path input = options.input;
  bool namedByOut = false;
  const fs::path output = OutputOf(options, namedByOut);
  RefuseUnsafeOutput(output, {input}, namedByOut);
  const PdfPasswords passwords(options.passwordFile, {input});
  std::optional<StandardInputCopy> standardInput;
  if (IsStandardStream(input)) standardInput.emplace();
  const fs::path readable = standardInput ? standardInput->Path() : input;
  RefuseUnopenableInput(input, readable);
  const std::string password = passwords.For(input, readable);
  TgtPDDocument doc;
  doc.SetPassword(password);
  try {
    doc.LoadDocument(readable);
  } catch (const ExPDFError& error) {
    ThrowPdfLoadFailure(input, readable, error);
  }
  if (options.strict && !ReadsWithoutMending(doc, input)) return kExitFailure;
  if (!options.strict) SayWhatWasMended(doc, input, options.quiet);
  const int done = doc.GetBaseDoc()->WasRepaired() ? kExitRepaired : kExitOk;
  TgtPDSaveFlags flags;
  flags.Incremental = options.incremental;
  flags.Full = !options.incremental;
  // A document without pages is written back as it is, as qpdf does.
  flags.AllowNoPages = true;
  if (options.incremental && doc.GetBaseDoc()->XRefWasRebuilt() && !options.quiet) {
    // An update would keep pointing at the damaged cross-reference data.
    std::cerr << "rotulix-cli resave: "
              << _("the input had to be repaired; writing a full save instead of an incremental "
                   "update")
              << "\n";
  }
  const int pages = doc.GetPageCount();
  // The save keeps the protection as read.
  const std::string protection = ProtectionFingerprint(*doc.GetBaseDoc());
  const auto save = [&](const fs::path& temporary) {
    doc.SaveDocument(temporary, flags);
    ReadBackWritten(temporary, password, pages, protection);
  };
  if (IsStandardStream(output)) {
    WriteOutput(output, save);
    return done;
  }
  const fs::path temporary = platform::TemporaryPathBeside(output);
  platform::PrepareToWriteBeside(output, temporary);
  platform::InterruptCleanup cleanup(temporary);
  std::error_code error;
  try {
    save(temporary);
    fs::rename(temporary, output);
  } catch (...) {
    fs::remove(temporary, error);
    throw;
  }
  return done;
}

VerbRun DeclareResave(CLI::App& verb) {
  auto options = std::make_shared<PdfOptions>();
  verb.add_option(N_("IN"), options->input, _("The PDF file to read (\"-\": standard input)"))
      ->required()
      ->type_name(N_("FILE"));
  verb.add_option(N_("OUT"), options->outArgument,
                  _("Where to write it, a file that does not exist yet (\"-\": standard output)"))
      ->type_name(N_("FILE"));
  DeclareOutOption(verb, options->out,
                   _("Where to write it, replacing the file (\"-\": standard output)"));
  DeclarePasswordFileOption(verb, options->passwordFile);
  verb.add_flag("--incremental", options->incremental,
                _("Append an incremental update instead of writing the file whole"));
  verb.add_flag("--strict", options->strict,
                _("Refuse an input that reading had to mend, and write nothing"));
  DeclareQuiet(verb, options->quiet);
  return [options] { return RunResave(*options); };
}

const VerbRegistration kResave({"resave", Usage,
                                N_("Load a PDF and write it back (full save, or an incremental update)"),
                                DeclareResave, RefuseCommandLinePasswords});

}  // namespace
}  // namespace rotulix::cli
