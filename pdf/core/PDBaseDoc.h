#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "pdf/bytes/Stream.h"
#include "pdf/core/EncryptionSettings.h"
#include "pdf/core/PDBaseObject.h"
#include "pdf/core/PDCollection.h"
#include "pdf/core/PDDecryptionHook.h"
#include "pdf/core/PDSaveFlags.h"
#include "pdf/core/PDWarning.h"

namespace rotulix::pdf {

class TgtPDDictionary;
class TgtPDReader;

// Default limit on the decoded size of a stream that has to be held whole in
// memory (object streams, cross-reference streams).
inline constexpr std::uint64_t kDefaultMaxDecodedStreamSize = 256u << 20;

// The document at the file level: the reader with its cross-reference
// table, the trailer, the encryption state, and the indirect objects, which
// are fetched from the file the first time a reference to them is resolved
// and then kept in the collection.
class TgtPDBaseDoc {
 public:
  TgtPDBaseDoc();
  TgtPDBaseDoc(const TgtPDBaseDoc&) = delete;
  TgtPDBaseDoc& operator=(const TgtPDBaseDoc&) = delete;
  virtual ~TgtPDBaseDoc();

  // Reads the cross-reference information and trailer of stream (nothing
  // else is parsed yet) and authenticates password when the file is
  // encrypted (ExInvalidPassword when it is rejected).
  void LoadDocument(TgtBaseStreamPtr stream, const std::string& password);
  void LoadDocument(const std::filesystem::path& fileName, const std::string& password);

  // The indirect object with this number, fetched on first use; nullptr when
  // it cannot be found. The object belongs to the document.
  TgtPDBaseObject* GetObject(std::uint32_t objNumber);
  // Registers a new or fetched indirect object; returns it.
  TgtPDBaseObject* AddToCollection(std::unique_ptr<TgtPDBaseObject> value);
  bool IsObjectWritten(std::uint32_t objNumber) const;
  TgtPDCollection* GetCollection() const { return FCollection.get(); }
  // A number for a new indirect object: one above every number in use.
  std::uint32_t NewObjectNumber();
  std::uint32_t GetLastObjectNumber() const;
  void SetLastObjectNumber(std::uint32_t value);

  // The catalog (ExBadRootObj when missing, ExNoPageTreeObj without Pages).
  TgtPDDictionary* GetDocRoot();
  std::uint32_t GetDocRootNumber();
  // The information dictionary; created with a Producer entry when missing.
  TgtPDDictionary* GetDocInfo();
  TgtPDDictionary* GetEncrypt();
  // The number of the first object of the file that is a dictionary wanted
  // accepts, 0 when none is (repair's last resort; reads every object).
  std::uint32_t FindDictionary(const std::function<bool(const TgtPDDictionary&)>& wanted);
  // Reads every object the file lists, so that the warnings tell all that
  // reading the file mends, not only what was used so far.
  void ReadEveryObject();
  const TgtPDDictionary* GetEncryptDictionary() const;
  TgtPDDictionary* GetTrailer() const { return FTrailer.get(); }
  TgtPDReader* GetReader() const { return FReader.get(); }
  // The two strings of the trailer's ID (bytes), empty when absent.
  void GetDocID(std::string& instanceID, std::string& permanentID) const;
  // What reading mended so far, in the order it was met. Objects are read
  // on demand, so the list grows as more of the file is used.
  const TgtPDWarnings& GetWarnings() const { return FWarnings; }
  void Warn(TgtPDWarning warning) { FWarnings.Add(std::move(warning)); }
  // Where the object stands in the file by the cross-reference data; -1
  // when it is not read from the file or lies inside an object stream.
  std::int64_t FileOffsetOf(std::uint32_t objNumber) const;
  // True when reading had to mend anything.
  bool WasRepaired() const { return !FWarnings.Empty(); }
  // True when the cross-reference data was rebuilt by scanning the file.
  bool XRefWasRebuilt() const { return FWarnings.Has(TgtPDWarning::Kind::kXRefRebuilt); }

  bool GetIsEncrypted() const { return FIsEncrypted; }
  const TgtEncryptionSettings& GetEncryptSettings() const { return FEncryptSettings; }
  const TgtEncryptionSettings* GetUserEncryptionSettings() const {
    return FUserEncryptionSettings.get();
  }
  // Settings a caller asks for replace the protection the file was read
  // with.
  void SetUserEncryptionSettings(std::unique_ptr<TgtEncryptionSettings> value);
  // True while the next save is to keep the protection as read: the file
  // key, the encryption dictionary (both passwords, level and
  // permissions) and the ID it derives from; only new ciphertext is made.
  bool KeepsProtectionAsRead() const { return FDecryptor && FProtectionAsRead; }
  // The next save takes the protection of source as it was read (its file
  // key, encryption dictionary and ID) instead of this document's; source
  // must stay loaded until then. A source without protection, like
  // WriteUnprotected, makes the next save write none.
  void KeepProtectionOf(const TgtPDBaseDoc& source) { FProtectionSource = &source; }
  void WriteUnprotected() { FProtectionSource = nullptr; }
  // Whose protection the next save writes: this document's, another's, or
  // none (nullptr).
  const TgtPDBaseDoc* GetProtectionSource() const { return FProtectionSource; }
  const std::string& GetPassword() const { return FPassword; }
  // The security handler the file was opened with (nullptr when unencrypted).
  TgtPDSecurityHook* GetDecryptor() const { return FDecryptor.get(); }
  // The handlers protected files are opened and written with; set before
  // loading. Without them a protected file is refused.
  void SetSecurityHandlers(TgtPDSecurityHandlers handlers) {
    FSecurityHandlers = std::move(handlers);
  }
  const TgtPDSecurityHandlers& GetSecurityHandlers() const { return FSecurityHandlers; }
  bool GetIsOwner() const { return FIsOwner; }
  // Effective permissions of an encrypted document (wanted when unencrypted).
  TgtUserPermissions GetPermissions(TgtUserPermissions wanted) const;

  // Streams held whole in memory that decode to more are refused with
  // ExStreamTooLarge. Set before loading.
  void SetMaxDecodedStreamSize(std::uint64_t bytes) { FMaxDecodedStreamSize = bytes; }
  std::uint64_t GetMaxDecodedStreamSize() const { return FMaxDecodedStreamSize; }

  void SetSaveOptions(const TgtPDSaveOptions& options) { FSaveOptions = options; }
  const TgtPDSaveOptions& GetSaveOptions() const { return FSaveOptions; }
  // Writes the document to stream (full or incremental, by the save
  // options). Afterwards the document's objects are gone: load again before
  // further use.
  void SaveDocument(TgtStream& stream);
  void SaveDocument(const std::filesystem::path& fileName);
  bool IsSaved() const { return FSaved; }

 protected:
  // Parses the object from the file; nullptr when it cannot be read.
  virtual std::unique_ptr<TgtPDBaseObject> ReadObject(std::uint32_t objNumber);

 private:
  void PickUpEncryption(const std::string& password);
  void OpenProtection(const TgtPDBaseObject* encrypt, const std::string& password);
  // Calls visit with the number of each object the cross-reference data
  // lists as in use, in order, until visit returns false.
  void ForEachListedObject(const std::function<bool(std::uint32_t)>& visit);
  // True when the trailer's Root leads to a catalog whose page tree the
  // cross-reference data lists.
  bool HasCatalogWithPages();

  std::unique_ptr<TgtPDReader> FReader;
  TgtPDWarnings FWarnings;
  std::unique_ptr<TgtPDDictionary> FTrailer;
  std::unique_ptr<TgtPDCollection> FCollection;
  std::uint32_t FCatalogNum = 0;
  std::uint32_t FDocInfoNum = 0;
  bool FIsEncrypted = false;
  TgtEncryptionSettings FEncryptSettings;
  std::unique_ptr<TgtEncryptionSettings> FUserEncryptionSettings;
  bool FProtectionAsRead = false;
  const TgtPDBaseDoc* FProtectionSource = this;
  TgtPDSecurityHandlers FSecurityHandlers;
  std::unique_ptr<TgtPDSecurityHook> FDecryptor;
  std::string FPassword;
  bool FIsOwner = false;
  bool FSaved = false;
  TgtPDSaveOptions FSaveOptions;
  std::uint32_t FLastObjectNumber = 0;  // for documents made from nothing
  std::uint64_t FMaxDecodedStreamSize = kDefaultMaxDecodedStreamSize;
  // Numbers being fetched right now; a reference cycle met while parsing
  // (a stream whose Length points back at itself) resolves to nothing.
  std::unordered_set<std::uint32_t> FFetching;
};

}  // namespace rotulix::pdf
