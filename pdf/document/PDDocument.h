#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDRect.h"
#include "pdf/core/PDSaveFlags.h"
#include "pdf/page/PDPageInsertFlags.h"
#include "pdf/security/PDPermissions.h"

namespace rotulix::pdf {

class TgtPDCatalog;
class TgtPDPage;
class TgtPDDictionary;
class TgtPDIndirectRef;

enum class TgtPDVersion { v10 = 0, v11, v12, v13, v14, v15, v16, v17 };

// "%PDF-1." followed by the version digit and CR LF.
std::string GetPDFHeader(TgtPDVersion version);

// A PDF document: loading, saving, version, encryption state, and its pages
// through the catalog's page tree.
class TgtPDDocument {
 public:
  TgtPDDocument();
  ~TgtPDDocument();
  TgtPDDocument(const TgtPDDocument&) = delete;
  TgtPDDocument& operator=(const TgtPDDocument&) = delete;

  // Loads a file (ExFileNotFound, ExFileOpenError, ExPasswordRequired, ...).
  // Repair is always automatic.
  void LoadDocument(const std::filesystem::path& fileName);
  void LoadDocument(TgtBaseStreamPtr stream);
  void SetPassword(const std::string& password) { FPassword = password; }
  // Limit on the decoded size of streams held whole in memory while reading
  // (object and cross-reference streams); beyond it loading or fetching is
  // refused with ExStreamTooLarge. Applies to the next load.
  void SetMaxDecodedStreamSize(std::uint64_t bytes) { FMaxDecodedStreamSize = bytes; }
  void CloseDocument();
  bool IsLoaded() const { return FBaseDoc != nullptr; }

  // cancelRequested, when set, is asked between objects; a save it stops
  // raises ExSaveCancelled (the file variant then removes the file).
  void SaveDocument(const std::filesystem::path& fileName, const TgtPDSaveFlags& flags,
                    const TgtPDSaveCancelCheck& cancelRequested = {});
  void SaveDocument(TgtStream& stream, const TgtPDSaveFlags& flags,
                    const TgtPDSaveCancelCheck& cancelRequested = {});
  // With saveChanges a full save into fileName; without, a byte copy of the
  // file the document was loaded from.
  void CopyToFile(const std::filesystem::path& fileName, bool saveChanges);
  // Loads a built-in empty document of one page with the given media box.
  void NewDocument(const TgtPDRect& mediaBox);

  // Keeps the password; when wanted.Enable is set, the next save encrypts
  // with the record's passwords, level and permissions.
  void Authorize(const TgtPDPermissions& wanted, const std::string& password);
  // The permission record (level and passwords of the last Authorize).
  TgtPDPermissions GetPermission() const { return FPermissions; }
  // The effective permissions of the loaded document, as a record.
  TgtPDPermissions GetPermissions() const;
  // The level that protects the loaded file; nothing when it is not
  // protected. An RC4 file of another key length reports the level it is
  // saved with (see TgtPDFEncryptionLevel); the base document's
  // GetEncryptSettings() has the exact key length and revision.
  std::optional<TgtPDFEncryptionLevel> GetEncryptionLevel() const;
  // What the next save protects the output with, or nullptr when it writes
  // an unprotected file. After loading a protected file, and until an
  // Authorize that enables encryption replaces them, these are the file's
  // own level and user password with the owner password given when opening
  // or, when it was opened with the user password, the one generated then
  // (FOwnerPassword). A save with them keeps the level.
  const TgtEncryptionSettings* GetOutputEncryption() const;

  TgtPDBaseDoc* GetBaseDoc() const { return FBaseDoc.get(); }
  // What reading mended before the last load failed (a file damaged beyond
  // what repair can give back); emptied when the document is closed, so
  // also by every load: one that succeeds keeps its list in its base
  // document.
  const TgtPDWarnings& GetFailedLoadWarnings() const { return FFailedLoadWarnings; }
  TgtPDCatalog* GetCatalog() const { return FCatalog.get(); }
  TgtPDVersion GetVersion() const { return FVersion; }
  void SetVersion(TgtPDVersion version) { FVersion = version; }
  std::uint32_t GetLastObjectNumber() const;
  void SetLastObjectNumber(std::uint32_t value);
  bool GetIsEncrypted() const { return FIsEncrypted; }
  const std::filesystem::path& GetFileName() const { return FFileName; }

  // Page operations, delegated to the catalog's page tree. Page numbers
  // are 1-based; out-of-range numbers give no page or do nothing.
  TgtPDPage* GetPage(int index);
  int GetPageCount();
  TgtPDDictionary* GetPageBaseObject(int pageNumber);
  TgtPDPage* GetPageByIndRef(const TgtPDIndirectRef& pageRef);
  TgtPDPage* CreatePage(int afterPage, const TgtPDRect& mediaBox);
  // Copies of pages firstPage.. firstPage + numOfPages - 1 appended, sharing
  // their content with the originals (see TgtPDPageTree::AppendPageCopies);
  // returns how many were appended.
  int AppendPageCopies(int firstPage, int numOfPages);
  void DeletePage(int pageNumber);
  void DeletePages(int firstPage, int lastPage);
  void MovePage(int moveToAfterPage, int pageToMove);

  // Page import from sourceDoc (see TgtPDPageTree::InsertPages): copies of
  // its pages sourceStartPage to sourceStartPage + numOfPages - 1 become
  // pages afterPage + 1 onwards. The copied streams share their data with
  // sourceDoc, so sourceDoc must stay loaded (neither closed, freed nor
  // saved) until this document has been saved. sourceDoc itself changes:
  // its imported pages lose "Parent". When pages were inserted, the source
  // form asks for "NeedAppearances" and this document has no "AcroForm",
  // this document gets an "AcroForm" holding only that entry.
  void InsertPages(int afterPage, TgtPDDocument& sourceDoc, int sourceStartPage, int numOfPages,
                   TgtPageInsertFlages insertFlags = kInsertThreads);
  // InsertPages after the last page.
  void AppendPages(TgtPDDocument& sourceDoc, int sourceStartPage, int numOfPages,
                   TgtPageInsertFlages insertFlags = kInsertThreads);
  // The same keep-loaded rule as InsertPages.
  void ReplacePages(int startPage, TgtPDDocument& sourceDoc, int sourceStartPage, int numOfPages,
                    bool mergeTextAnnots = false);
  void RequestPages(int startPage, int numOfPages,
                    const TgtRequestPagesEvent& requestPagesEvent = {});

 private:
  void ReadPDFVersion(TgtBaseStream& stream);

  std::unique_ptr<TgtPDBaseDoc> FBaseDoc;
  std::unique_ptr<TgtPDCatalog> FCatalog;
  TgtPDVersion FVersion = TgtPDVersion::v10;
  std::filesystem::path FFileName;
  std::string FPassword;
  bool FIsEncrypted = false;
  TgtPDPermissions FPermissions;
  std::uint64_t FMaxDecodedStreamSize = kDefaultMaxDecodedStreamSize;
  TgtPDWarnings FFailedLoadWarnings;
};

}  // namespace rotulix::pdf
