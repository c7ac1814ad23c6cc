// The facade's state, loading and reset. Saving is in CustomPDFDocumentSave.cpp.
#include "pdf/facade/PDFDocument.h"

#include <algorithm>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PdfFiles.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/FacadeExceptions.h"

namespace rotulix::pdf {

namespace fs = std::filesystem;

namespace {

// The permission flags a loaded document grants, as the facade's set.
TgtUserPermissions PermissionsOf(const TgtPDPermissions& record) {
  // Pairs the same fields and flags as AddPermissions, so a right read from a document returns to
  // the same field. A new flag needs a line in both.
  TgtUserPermissions flags = 0;
  if (record.CopyText) flags |= AllowCopy;
  if (record.ModifyContents) flags |= AllowModify;
  if (record.Print) flags |= AllowPrint;
  if (record.ModifyTextAnnots) flags |= AllowAnnotation;
  if (record.FillForms) flags |= AllowFormFill;
  if (record.PrintToDigitalCopy) flags |= AllowAccessibility;
  if (record.AssmbleDoc) flags |= AllowDocAssembly;
  if (record.PrintHighQuality) flags |= AllowHighResPrint;
  return flags;
}

// Sets (never clears) the record's fields for the flags in the set.
void AddPermissions(TgtUserPermissions flags, TgtPDPermissions& record) {
  if (flags & AllowCopy) record.CopyText = true;
  if (flags & AllowModify) record.ModifyContents = true;
  if (flags & AllowPrint) record.Print = true;
  if (flags & AllowAnnotation) record.ModifyTextAnnots = true;
  if (flags & AllowFormFill) record.FillForms = true;
  if (flags & AllowAccessibility) record.PrintToDigitalCopy = true;
  if (flags & AllowDocAssembly) record.AssmbleDoc = true;
  if (flags & AllowHighResPrint) record.PrintHighQuality = true;
}

// AddPermissions only switches fields on, so the record has to start with all of them off; Reset
// puts it back to this state for the next document.
TgtPDPermissions ClearedPermissions() {
  TgtPDPermissions record;
  record.Print = record.PrintHighQuality = record.ModifyContents = record.CopyText = false;
  record.ModifyTextAnnots = record.FillForms = record.AssmbleDoc = false;
  record.PrintToDigitalCopy = false;
  record.Level = 1;
  record.Enable = false;
  return record;
}

std::uint8_t RecordLevel(TgtEncryptionLevel level) {
  return static_cast<std::uint8_t>(level);
}

}  // namespace

TgtPDFDocument::TgtPDFDocument() : FPermissions(ClearedPermissions()) {}

TgtPDFDocument::~TgtPDFDocument() {
  // Pages copied into this document read stream data from the sources, so
  // the document goes before them.
  FPDDoc.reset();
  FreeSourceDocuments();
}

void TgtPDFDocument::SetEncryption(const TgtPDFEncryptionSettings& value) {
  FEncryption = value;
  FEncryptionSetByApplication = true;
}

bool TgtPDFDocument::LoadFromFile(const fs::path& fileName, const std::string& password) {
  std::error_code error;
  if (!fs::is_regular_file(fileName, error)) throw EFileNotFound();
  if (FIsLoaded) Reset();
  FStream = OpenPdfFile(fileName);
  FLoadedFromFile = true;
  bool loaded = false;
  try {
    loaded = LoadFromOwnStream(password);
  } catch (...) {
    FStream.reset();
    FLoadedFromFile = false;
    throw;
  }
  FWorkFilename = FFilename = fileName;
  FFileSize = FStream ? FStream->GetSize() : 0;
  return loaded;
}

bool TgtPDFDocument::LoadFromStream(TgtStream& stream, const std::string& password) {
  if (FIsLoaded) Reset();
  // The caller's stream is not kept: the document reads a copy.
  stream.SetPosition(0);
  auto copy = std::make_shared<TgtMemoryStream>();
  copy->CopyFrom(stream);
  copy->Reset();
  FStream = std::move(copy);
  FLoadedFromFile = false;
  return LoadFromOwnStream(password);
}

bool TgtPDFDocument::LoadFromOwnStream(const std::string& password) {
  std::string attempt = password;
  for (;;) {
    FPDDoc = std::make_unique<TgtPDDocument>();
    FPDDoc->SetPassword(attempt);
    FStream->Reset();
    if (OnBeginRead) OnBeginRead(*this);
    try {
      FPDDoc->LoadDocument(FStream);
      break;
    } catch (const ExPDFError& error) {
      // A missing or wrong password is asked for again, when there is a
      // handler to ask.
      const bool password = dynamic_cast<const ExPasswordRequired*>(&error) ||
                            dynamic_cast<const ExWrongPassword*>(&error);
      FIsLoaded = false;
      if (!password || !OnPassword) throw;
      Authorize(true);
      HandOverPermissions();
      if (!FContinue) {
        FContinue = true;
        return false;
      }
      attempt = FPassword;
    }
  }
  FIsEncrypted = FPDDoc->GetIsEncrypted();
  FEncryption.FEnabled = FIsEncrypted;
  FEncryption.FUserPermissions |= PermissionsOf(FPDDoc->GetPermissions());
  if (FIsEncrypted) Authorize(false);
  FIsLoaded = true;
  FContinue = true;
  FFileSize = FStream->GetSize();
  if (OnEndRead) OnEndRead(*this);
  return true;
}

void TgtPDFDocument::Authorize(bool forDocOpen) {
  if (!OnPassword && !FEncryption.FEnabled) return;
  if (forDocOpen && OnPassword) OnPassword(*this, FPassword, FContinue, FTries);
  ++FTries;
  if (!FContinue && !FEncryption.FEnabled) return;
  FPermissions.OwnerPassword = FEncryption.FOwnerPassword;
  FPermissions.UserPassword = FEncryption.FUserPassword;
  FPermissions.Level = RecordLevel(FEncryption.FLevel);
  AddPermissions(FEncryption.FUserPermissions, FPermissions);
  FPermissions.Enable = FEncryption.FEnabled;
}

void TgtPDFDocument::HandOverPermissions() {
  if (!FPDDoc) return;
  TgtPDPermissions wanted = FPermissions;
  // A document opened encrypted keeps the protection it was opened with
  // (its level, its permissions and the owner password made when it was
  // opened) unless the application asked for other settings: handing over
  // empty passwords would make every reader its owner.
  if (FIsEncrypted && !FEncryptionSetByApplication) wanted.Enable = false;
  FPDDoc->Authorize(wanted, FPassword);
}

void TgtPDFDocument::Reset() {
  if (FPDDoc) FPDDoc = std::make_unique<TgtPDDocument>();
  FreeSourceDocuments();
  FLoadedFromFile = false;
  FStream.reset();  // closes a loaded file
  FIsLoaded = false;
  FIsEncrypted = false;
  FTries = 0;
  FPassword.clear();
  FOutputFilename.clear();
  FFilename.clear();
  FWorkFilename.clear();
  FPermissions = ClearedPermissions();
}

void TgtPDFDocument::FreeSourceDocuments() {
  FMergeObjectList.clear();
  FAppendPagesObjList.clear();
  FInsertDocObjList.clear();
}

int TgtPDFDocument::GetPageCount() const {
  return FPDDoc && FIsLoaded ? FPDDoc->GetPageCount() : 0;
}

void TgtPDFDocument::SetFileName(const fs::path& fileName) {
  if (fileName.empty()) {
    FFilename.clear();
    return;
  }
  FFilename = fileName;
  LoadFromFile(fileName, {});
}

void TgtPDFDocument::StatusMessage(const std::string& message) {
  if (OnStatusMessage) OnStatusMessage(*this, message);
}

void TgtPDFDocument::OperationProgress(TgtOperation operation, int currentCount, int totalCount) {
  if (OnOperationProgress) OnOperationProgress(*this, operation, currentCount, totalCount);
}

}  // namespace rotulix::pdf
