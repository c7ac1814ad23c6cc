// rotulix-cli resave IN OUT [--password P] [--incremental] [--strict]: loads a PDF and
// writes it back. The output goes to a temporary file beside OUT that is
// renamed into place, so a failure never leaves a half-written OUT, and IN
// is never modified (writing over IN itself is refused). An interrupted
// resave (SIGINT, SIGTERM) removes its temporary file. A repaired input is
// always written whole; with --strict, an input that reading had to mend
// is refused and nothing is written.
#include <unistd.h>
#include <filesystem>
#include <iostream>

#include "cli/PdfOptions.h"
#include "cli/VerbRegistry.h"
#include "cli/WarningLines.h"
#include "cli/WrittenReadBack.h"
#include "pdf/document/PDDocument.h"
#include "pdf/document/UnusablePageContents.h"
#include "pdf/security/ProtectionFingerprint.h"
#include "platform/AtomicFile.h"
#include "platform/InterruptCleanup.h"
#include "platform/text/TerminalText.h"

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
  std::cerr << "rotulix-cli resave: " << platform::EscapeForTerminal(input.string())
            << " is damaged and reading it had to mend it; --strict writes nothing:\n";
  PrintWarnings(base.GetWarnings(), "  ", std::cerr);
  return false;
}

int RunResave(const std::vector<std::string>& args) {
  PdfOptions options;
  if (!ParsePdfOptions(args, 2, options)) {
    std::cerr << "usage: rotulix-cli resave IN OUT [--password P] [--incremental] [--strict]\n";
    return kExitUsage;
  }
  const fs::path input = options.files[0];
  const fs::path output = options.files[1];
  std::error_code error;
  if (fs::exists(output, error) && fs::equivalent(input, output, error)) {
    std::cerr << "rotulix-cli resave: the output must not be the input file\n";
    return kExitFailure;
  }
  TgtPDDocument doc;
  doc.SetPassword(options.password);
  doc.LoadDocument(input);
  if (options.strict && !ReadsWithoutMending(doc, input)) return kExitFailure;
  TgtPDSaveFlags flags;
  flags.Incremental = options.incremental;
  flags.Full = !options.incremental;
  // A document without pages is written back as it is, as qpdf does.
  flags.AllowNoPages = true;
  const fs::path temporary = platform::TemporaryPathBeside(output);
  platform::PrepareToWriteBeside(output, temporary);
  if (options.incremental && doc.GetBaseDoc()->XRefWasRebuilt()) {
    // An update would keep pointing at the damaged cross-reference data.
    std::cerr << "rotulix-cli resave: the input had to be repaired; writing a full save instead "
                 "of an incremental update\n";
  }
  platform::InterruptCleanup cleanup(temporary);
  const int pages = doc.GetPageCount();
  // The save keeps the protection as read.
  const std::string protection = ProtectionFingerprint(*doc.GetBaseDoc());
  try {
    doc.SaveDocument(temporary, flags);
    ReadBackWritten(temporary, options.password, pages, protection);
    fs::rename(temporary, output);
  } catch (...) {
    fs::remove(temporary, error);
    throw;
  }
  return kExitOk;
}

const VerbRegistration kResave(
    {"resave", "resave IN OUT [--password P] [--incremental] [--strict]",
     "Load a PDF and write it back (full save, or an incremental update)", RunResave});

}  // namespace
}  // namespace rotulix::cli
