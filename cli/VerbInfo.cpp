// rotulix-cli info FILE [--password-file FILE]: what a PDF file is made of
// (FILE "-" reads it from standard input); exit code 3 for a file that
// reading had to mend.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "cli/InputFileFailure.h"
#include "cli/PageListing.h"
#include "cli/PdfOptions.h"
#include "cli/PdfPasswords.h"
#include "cli/StandardStreams.h"
#include "cli/VerbRegistry.h"
#include "pdf/document/UnusablePageContents.h"
#include "cli/WarningLines.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/EncryptionSettings.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDString.h"
#include "pdf/core/TextCodec.h"
#include "pdf/document/PDDocument.h"
#include "platform/text/TerminalText.h"
#include "platform/text/Utf8Sequence.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace {

using namespace rotulix::pdf;

// The encryption settings are read only when the document is encrypted.
std::string LevelName(const TgtPDBaseDoc& doc) {
  if (!doc.GetIsEncrypted()) return "none";
  return DescribeEncryption(doc.GetEncryptSettings());
}

// "not encrypted" covers two cases: a plain document, and an encrypted one whose settings leave
// the metadata readable.
const char* MetadataState(const TgtPDBaseDoc& doc) {
  if (!doc.GetIsEncrypted()) return "not encrypted";
  return doc.GetEncryptSettings().FEncryptMetadata ? "encrypted" : "not encrypted";
}

// Tests one bit at a time and joins the names with spaces in table order: AllowPrint with
// AllowCopy gives "print copy". No listed bit set gives "none".
std::string PermissionList(TgtUserPermissions permissions) {
  static const std::pair<TgtUserPermission, const char*> names[] = {
      {AllowPrint, "print"},
      {AllowHighResPrint, "print-high"},
      {AllowModify, "modify"},
      {AllowCopy, "copy"},
      {AllowAnnotation, "annotate"},
      {AllowFormFill, "fill-forms"},
      {AllowAccessibility, "accessibility"},
      {AllowDocAssembly, "assemble"}};
  std::string out;
  for (const auto& [bit, name] : names) {
    if (permissions & bit) out += std::string(out.empty() ? "" : " ") + name;
  }
  return out.empty() ? "none" : out;
}

// The Info dictionary's Title as UTF-8 (from UTF-16BE after a byte-order
// mark, else read as Latin-1), or nothing when the file has none. Read
// through the trailer, so that a file without Info is not given one.
std::optional<std::string> DocumentTitle(TgtPDBaseDoc& doc) {
  const TgtPDDictionary* trailer = doc.GetTrailer();
  if (!trailer || !trailer->LookUp("Info")) return std::nullopt;
  const TgtPDDictionary* info = doc.GetDocInfo();
  const auto* title = info ? info->LookUpAs<TgtPDString>("Title") : nullptr;
  if (!title) return std::nullopt;
  const std::string& bytes = title->GetBytes();
  if (bytes.starts_with("\xFE\xFF")) {
    std::u16string units;
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
      units += static_cast<char16_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                     static_cast<unsigned char>(bytes[at + 1]));
    }
    return Utf16ToUtf8(units);
  }
  std::string text;
  for (const char byte : bytes) platform::AppendUtf8(text, static_cast<unsigned char>(byte));
  return text;
}

int RunInfo(const PdfOptions& options) {
  const std::filesystem::path input = options.input;
  const PdfPasswords passwords(options.passwordFile, {input});
  std::optional<StandardInputCopy> standardInput;
  if (IsStandardStream(input)) standardInput.emplace();
  const std::filesystem::path readable = standardInput ? standardInput->Path() : input;
  RefuseUnopenableInput(input, readable);
  TgtPDDocument doc;
  doc.SetPassword(passwords.For(input, readable));
  try {
    doc.LoadDocument(readable);
  } catch (const ExPDFError& error) {
    // A file that repair cannot give back: what was mended before reading
    // gave up still tells what is wrong with it. The error itself is the
    // last line.
    if (!options.quiet) PrintWarnings(doc.GetFailedLoadWarnings(), "Mended:      ", std::cerr);
    ThrowPdfLoadFailure(input, readable, error);
  }
  TgtPDBaseDoc& base = *doc.GetBaseDoc();
  // The pages are listed last but read first, and then every object, so
  // that the warnings above them tell all that reading mended.
  std::ostringstream pages;
  PrintPages(doc, pages);
  base.ReadEveryObject();
  PagesWithUnusableContents(doc);
  std::string instance, permanent;
  base.GetDocID(instance, permanent);
  const std::optional<std::string> title = DocumentTitle(base);
  std::cout << "File:        " << platform::EscapeForTerminal(options.input) << "\n"
            << "Version:     1." << static_cast<int>(doc.GetVersion()) << "\n"
            << "Title:       " << (title ? platform::EscapeForTerminal(*title) : "(none)") << "\n"
            << "Pages:       " << doc.GetPageCount() << "\n"
            << "Encryption:  " << LevelName(base) << "\n"
            << "Metadata:    " << MetadataState(base) << "\n"
            << "Permissions: "
            << (base.GetIsEncrypted() ? PermissionList(base.GetPermissions(0)) : "all") << "\n"
            << "Opened as:   "
            << (!base.GetIsEncrypted() ? "unprotected"
                : base.GetIsOwner()    ? "owner"
                                       : "user")
            << "\n"
            << "ID:          "
            << (instance.empty() ? "none" : BytesToHex(instance) + " " + BytesToHex(permanent))
            << "\n"
            << "Repaired:    " << (base.WasRepaired() ? "yes" : "no") << "\n";
  PrintWarnings(base.GetWarnings(), "Mended:      ", std::cout);
  std::cout << pages.str();
  return base.WasRepaired() ? kExitRepaired : kExitOk;
}

VerbRun DeclareInfo(CLI::App& verb) {
  auto options = std::make_shared<PdfOptions>();
  verb.add_option(N_("FILE"), options->input, _("The PDF file (\"-\": standard input)"))
      ->required()
      ->type_name(N_("FILE"));
  DeclarePasswordFileOption(verb, options->passwordFile);
  DeclareQuiet(verb, options->quiet,
               _("Print no warning lines on standard error (the report still lists the mends)"));
  return [options] { return RunInfo(*options); };
}

const VerbRegistration kInfo({"info", [] { return std::string(_("info FILE [--password-file FILE] [-q|--quiet]")); },
                              N_("Version, pages, encryption, permissions, ID and repair state of a PDF"),
                              DeclareInfo, RefuseCommandLinePasswords});

}  // namespace
}  // namespace rotulix::cli
