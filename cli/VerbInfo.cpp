// rotulix-cli info FILE [--password-file FILE]: what a PDF file is made of
// (FILE "-" reads it from standard input).
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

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
#include "pdf/document/PDDocument.h"

namespace rotulix::cli {
namespace {

using namespace rotulix::pdf;

std::string LevelName(const TgtPDBaseDoc& doc) {
  if (!doc.GetIsEncrypted()) return "none";
  return DescribeEncryption(doc.GetEncryptSettings());
}

const char* MetadataState(const TgtPDBaseDoc& doc) {
  if (!doc.GetIsEncrypted()) return "not encrypted";
  return doc.GetEncryptSettings().FEncryptMetadata ? "encrypted" : "not encrypted";
}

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

int RunInfo(const std::vector<std::string>& args) {
  PdfOptions options;
  if (!ParsePdfOptions(args, 1, options) || !options.out.empty()) {
    std::cerr << "usage: rotulix-cli info FILE [--password-file FILE]\n";
    return kExitUsage;
  }
  const std::filesystem::path input = options.files[0];
  const PdfPasswords passwords(options.passwordFile, {input});
  std::optional<StandardInputCopy> standardInput;
  if (IsStandardStream(input)) standardInput.emplace();
  const std::filesystem::path readable = standardInput ? standardInput->Path() : input;
  TgtPDDocument doc;
  doc.SetPassword(passwords.For(input, readable));
  try {
    doc.LoadDocument(readable);
  } catch (const ExPDFError&) {
    // A file that repair cannot give back: what was mended before reading
    // gave up still tells what is wrong with it. The error itself is the
    // last line.
    PrintWarnings(doc.GetFailedLoadWarnings(), "Mended:      ", std::cerr);
    throw;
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
  std::cout << "File:        " << options.files[0] << "\n"
            << "Version:     1." << static_cast<int>(doc.GetVersion()) << "\n"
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
  return kExitOk;
}

const VerbRegistration kInfo(
    {"info", "info FILE [--password-file FILE]",
     "Version, pages, encryption, permissions, ID and repair state of a PDF", RunInfo});

}  // namespace
}  // namespace rotulix::cli
