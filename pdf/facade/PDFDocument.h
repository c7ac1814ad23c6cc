#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pdf/bytes/Stream.h"
#include "pdf/core/PDSaveFlags.h"
#include "pdf/facade/MeasurementUnit.h"
#include "pdf/facade/MergeOptions.h"
#include "pdf/facade/PDFBaseComponent.h"
#include "pdf/facade/PDFEncryptionSettings.h"
#include "pdf/security/PDPermissions.h"

namespace rotulix::pdf {

class TgtPDFDocument;
class TgtImageWatermarkTemplate;
class TgtMemoryStream;
class TgtPDDocument;
class TgtTextWatermarkTemplate;
class TgtWatermarkTemplate;
struct TgtFontDescription;
class TgtPDBookmark;
class TgtPDFOutline;

// The page and document operations that report progress.
enum class TgtOperation { opMerge = 0, opAppend = 1, opInsert = 2, opExtract = 3, opDelete = 4 };

using TgtNotifyEvent = std::function<void(TgtPDFDocument& sender)>;
// Asked for a password while a load fails for want of one; tries counts the
// requests made before. Clearing cont gives up.
using TgtPasswordEvent =
    std::function<void(TgtPDFDocument& sender, std::string& password, bool& cont, int tries)>;
using TgtStatusMessageEvent =
    std::function<void(TgtPDFDocument& sender, const std::string& message)>;
using TgtOperationProgressEvent = std::function<void(TgtPDFDocument& sender, TgtOperation operation,
                                                     int currentCount, int totalCount)>;

// The one document object application code sees: it loads a PDF from a
// file or a stream (keeping the file open, read-only, while it is loaded),
// saves it to a file or stream or back over its own file, and carries the
// settings of the stamping and merging operations.
//
// States: empty (after construction or Reset), loaded (after a load),
// saved (after any save: the document must be loaded again before further
// use, which SaveChanges(true) and SaveToFile(..., true) do themselves).
class TgtPDFDocument : public TgtPDFBaseComponent {
 public:
  TgtPDFDocument();
  ~TgtPDFDocument() override;

  // Loads fileName and keeps it open until the next load, Reset or
  // destruction. EFileNotFound when there is no such file. Returns false
  // when the password handler gave up; an encrypted file that the password
  // does not open raises ExPasswordRequired when there is no handler.
  bool LoadFromFile(const std::filesystem::path& fileName, const std::string& password = {});
  // Loads from a copy of stream's whole content (read from its start).
  bool LoadFromStream(TgtStream& stream, const std::string& password = {});
  void Reset();

  // Writes the document to a new file (EFileOpenError when it cannot be
  // created). With autoReload the facade then loads that file. A save that
  // fails or is cancelled removes the file it began.
  void SaveToFile(const std::filesystem::path& fileName, bool incremental = false,
                  bool autoReload = false);
  void SaveToStream(TgtStream& stream, bool incremental = false);
  // Writes the whole document back over the file (or, with autoReload, the
  // stream) it was loaded from; never an incremental update.
  void SaveChanges(bool autoReload);

  int GetPageCount() const;
  // A non-empty name loads that file with the empty password.
  void SetFileName(const std::filesystem::path& fileName);
  const std::filesystem::path& GetFileName() const { return FFilename; }

  bool IsLoaded() const { return FIsLoaded; }
  bool IsEncrypted() const { return FIsEncrypted; }
  std::int64_t GetFileSize() const { return FFileSize; }

  TgtMeasurementUnit GetMeasurementUnit() const { return FMeasurementUnit; }
  void SetMeasurementUnit(TgtMeasurementUnit value) { FMeasurementUnit = value; }
  bool GetOpenAfterSave() const { return FOpenAfterSave; }
  void SetOpenAfterSave(bool value) { FOpenAfterSave = value; }
  bool GetShowSetupDialog() const { return FShowSetupDialog; }
  void SetShowSetupDialog(bool value) { FShowSetupDialog = value; }
  // A full save without encryption then writes objects with equal bytes
  // once (see TgtPDSaveFlags::StoreIdenticalObjectsOnce).
  bool GetStoreIdenticalObjectsOnce() const { return FStoreIdenticalObjectsOnce; }
  void SetStoreIdenticalObjectsOnce(bool value) { FStoreIdenticalObjectsOnce = value; }
  // Asked between the objects every save writes (see
  // TgtPDSaveOptions::CancelRequested); a save it stops raises
  // ExSaveCancelled and leaves the document to be loaded again. Kept over
  // loads and resets.
  const TgtPDSaveCancelCheck& GetSaveCancelCheck() const { return FSaveCancelCheck; }
  void SetSaveCancelCheck(TgtPDSaveCancelCheck value) { FSaveCancelCheck = std::move(value); }

  // The encryption wanted for saving. Once an application sets it, saves
  // follow it; until then a document loaded encrypted keeps the level,
  // passwords and permissions it was opened with.
  const TgtPDFEncryptionSettings& GetEncryption() const { return FEncryption; }
  void SetEncryption(const TgtPDFEncryptionSettings& value);

  // The low-level document; nullptr before the first load.
  TgtPDDocument* GetPDDocument() const { return FPDDoc.get(); }

  // Watermarks and stamping (CustomPDFDocumentStamp*.cpp).

  // Stamps the template on every page.
  void InsertWatermark(const TgtWatermarkTemplate& watermark);
  // Stamps the template on every page the range names (GetPages), in
  // order; a page named twice is stamped twice. Kinds other than text and
  // image are ignored. Does nothing before a load.
  void InsertWatermark(const TgtWatermarkTemplate& watermark, const std::string& pageRange);
  // text (UTF-8) with "<%PageNo%>", "<%TotPage%>" and the date and time
  // placeholders replaced (letter case ignored); other "<%Name%>"
  // placeholders are left as they are.
  std::string ReplacePlaceHolders(const std::string& text, int pageNo) const;
  // Splits 8-bit text into lines at line feeds and lone carriage returns;
  // true when there was a line break.
  static bool ProcessControlStrings(const std::string& text, std::vector<std::string>& lines);
  // The complete installed font file of the family and style the
  // description names; stream is left as it is when there is none.
  static void GetTrueTypeFontData(const TgtFontDescription& font, TgtMemoryStream& stream);

  // The drawing operations of each template kind on one page (1-based).
  void AddTextWaterMark(const TgtTextWatermarkTemplate& watermark, int pageNum);
  void AddImageWaterMark(const TgtImageWatermarkTemplate& watermark, int pageNum);

  // Merging and page import from other documents (CustomPDFDocumentMerge*.cpp).

  // Puts the pages of every file of docList into this document, in list
  // order. An empty facade first loads the last file as its base; the
  // others are inserted in front of the pages present, from the end of the
  // list to its start. Reports "Merging File: %s" before each file and
  // progress (opMerge) after it. A file that cannot be loaded ends the merge
  // with the loader's error; the pages merged so far stay, and
  // GetMergeFileName() names that file. The source documents stay open
  // until this document is saved or reset.
  void MergeDocs(const std::vector<std::filesystem::path>& docList);
  // The same for streams holding PDFs and facade documents (whose loaded
  // document an empty facade takes over as its base, sharing it).
  void MergeDocs(const std::vector<TgtMergeItem>& docList);
  // Copies the pages that pages (a page list such as "1,3-5"; empty: all)
  // names of another document so that they follow page insertAfterPage, in
  // the list's order. EInvalidPageError for a bad list, before anything is
  // copied.
  void InsertPagesFrom(const std::filesystem::path& fileName, const std::string& pages,
                       int insertAfterPage);
  void InsertPagesFrom(TgtPDFDocument& document, const std::string& pages, int insertAfterPage);
  // Appends the pages pageRange names; an empty facade starts from an
  // empty document.
  void AppendPagesFrom(TgtPDFDocument& document, const std::string& pageRange);
  // Appends from a file; does nothing to an empty facade.
  void AppendPagesFrom(const std::filesystem::path& fileName, const std::string& pageRange);
  // Appends copies of this document's pages firstPage to firstPage +
  // numOfPages - 1 that share their content, fonts and images with the
  // originals; stamping a copy leaves the original as it was. Returns how
  // many pages were appended (none unless the whole range exists).
  int AppendPageCopies(int firstPage, int numOfPages);

  // The outline root (made when the document has none); nullopt when no
  // document is loaded.
  std::optional<TgtPDFOutline> GetBookmarkRoot();

  TgtMergeOptions GetMergeOptions() const { return FMergeOptions; }
  void SetMergeOptions(TgtMergeOptions value) { FMergeOptions = value; }
  // The file the running or last merge loaded last (while it loads, a
  // password handler may ask which file it is).
  const std::filesystem::path& GetMergeFileName() const { return FMergeFileName; }

  TgtBookmarkMergeEvent OnBookmarkMerge;

  TgtNotifyEvent OnBeginRead;
  TgtNotifyEvent OnEndRead;
  TgtPasswordEvent OnPassword;
  TgtStatusMessageEvent OnStatusMessage;
  TgtOperationProgressEvent OnOperationProgress;
  // How a saved file is opened when OpenAfterSave is set; the default asks
  // the desktop's handler for the file type.
  std::function<void(const std::filesystem::path&)> OnOpenFile;

 protected:
  void StatusMessage(const std::string& message);
  void OperationProgress(TgtOperation operation, int currentCount, int totalCount);
  // Source documents whose pages were copied into this one: they share
  // stream data with it and live until the next save or reset.
  void FreeSourceDocuments();

  // Shared with another facade after a merge took over that facade's
  // document as its base.
  std::shared_ptr<TgtPDDocument> FPDDoc;
  std::vector<std::unique_ptr<TgtPDFDocument>> FMergeObjectList;
  std::vector<std::unique_ptr<TgtPDDocument>> FAppendPagesObjList;
  std::vector<std::unique_ptr<TgtPDDocument>> FInsertDocObjList;
  bool FIsLoaded = false;
  TgtMeasurementUnit FMeasurementUnit = TgtMeasurementUnit::muPixels;

  // State of merging.
  TgtMergeOptions FMergeOptions = 0;
  std::filesystem::path FMergeFileName;
  // Steps of merging (CustomPDFDocumentMerge*.cpp).
  void MergeBookMark(TgtPDFDocument& tempDoc, int pageNo,
                     const TgtBookmarkAttribute& bookmarkAttribute, const TgtPDFAction* action,
                     const std::string& title);
  void CreateTree(const TgtPDBookmark& first, const TgtPDBookmark& parent, int sourcePage);
  void MergeOutlineOf(TgtPDFDocument& tempDoc, std::filesystem::path fileName, int pageCountBefore);
  void InsertAllPagesInFront(TgtPDFDocument& source);
  void TakeOverDocument(TgtPDFDocument& other);
  void InsertPagesFromDocument(TgtPDDocument& source, const std::string& pages,
                               int insertAfterPage);
  void AppendPagesFromDocument(TgtPDDocument& source, const std::string& pageRange);

 private:
  bool LoadFromOwnStream(const std::string& password);
  void Authorize(bool forDocOpen);
  void HandOverPermissions();
  void SaveDoc(TgtStream& stream, bool incremental);
  void SaveChangesToFile(bool autoReload);
  void SaveChangesToStream();

  std::shared_ptr<TgtBaseStream> FStream;  // what the document was read from
  bool FLoadedFromFile = false;
  std::filesystem::path FFilename;
  std::filesystem::path FWorkFilename;
  std::filesystem::path FOutputFilename;
  std::int64_t FFileSize = 0;
  bool FIsEncrypted = false;
  bool FOpenAfterSave = false;
  bool FShowSetupDialog = false;
  bool FStoreIdenticalObjectsOnce = false;
  TgtPDSaveCancelCheck FSaveCancelCheck;
  std::string FPassword;
  int FTries = 0;
  bool FContinue = true;
  TgtPDFEncryptionSettings FEncryption;
  bool FEncryptionSetByApplication = false;
  TgtPDPermissions FPermissions;
};

}  // namespace rotulix::pdf
