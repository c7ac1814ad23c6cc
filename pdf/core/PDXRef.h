#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDXRefEntry.h"
#include "pdf/core/Stream.h"

namespace rotulix::pdf {

class TgtPDBaseDoc;
class TgtPDDecryptionHook;
class TgtPDParser;

// The objects of one object stream, parsed.
struct TgtObjectStream {
  std::uint32_t FObjStrNum = 0;
  std::vector<std::uint32_t> FObjNumbers;
  std::vector<std::unique_ptr<TgtPDBaseObject>> FPDFObjects;
};

// The cross-reference information of a loaded file: finds startxref, reads
// the chain of classic tables, cross-reference streams and hybrid sections,
// repairs a damaged file by scanning it, and fetches objects on demand.
class TgtPDXRef {
 public:
  TgtPDXRef(TgtBaseStreamPtr file, TgtPDBaseDoc* parentDoc);
  ~TgtPDXRef();

  // Reads the whole chain (repairing when needed). Raises
  // ExInvalidPDFFile for an empty file and ExImproperCrossRefTableOrStream
  // when even a repair finds no catalog.
  void GenerateTable();
  // The object with this number parsed from the file, or a TgtPDError.
  std::unique_ptr<TgtPDBaseObject> Fetch(std::uint32_t number);

  const TgtPDXRefEntry* GetEntry(std::size_t index) const;
  void SetEntry(std::size_t index, const TgtPDXRefEntry& value);
  bool IsEntryFree(std::size_t index) const;
  std::size_t GetSize() const { return FEntries.size(); }
  std::uint32_t GetLastObjectNumber() const { return FLastObjectNumber; }
  void SetLastObjectNumber(std::uint32_t value) { FLastObjectNumber = value; }
  std::uint32_t GetStartObjectNumber() const { return FStartObjectNumber; }
  TgtPDDictionary* GetTrailorDict() const { return FTrailerDict.get(); }
  std::int64_t GetStartXref();
  bool WriteAsStream() const { return FWriteAsStream; }
  // True when the file had to be repaired by scanning.
  bool WasRepaired() const { return FRepaired; }
  // Objects parsed from now on are decrypted through hook. Object streams
  // decoded before are dropped: they were read without decryption.
  void SetDecryptionHook(TgtPDDecryptionHook* hook) {
    FCrypt = hook;
    FObjectStreams.clear();
  }
  const TgtBaseStreamPtr& GetFileStream() const { return FStream; }

 private:
  enum class SectionResult { kDone, kContinue, kFailed };

  SectionResult ReadSection(std::int64_t offset, std::int64_t& prev);
  SectionResult ReadTable(TgtPDParser& parser, std::int64_t& prev);
  SectionResult ReadXRefStream(TgtPDParser& parser, std::int64_t& prev);
  bool ReadXRefStreamEntries(const TgtPDStream& stream, const TgtPDDictionary& dict);
  bool Grow(std::uint64_t needed);
  void NoteSubsection(std::int64_t first, std::int64_t count);
  void KeepTrailer(const TgtPDDictionary& dict);
  void Repair();
  void RepairFromLastXref();
  void ScanFile();
  std::unique_ptr<TgtPDParser> ParserAt(std::int64_t offset, bool allowStreams,
                                        TgtPDDecryptionHook* crypt = nullptr) const;
  std::unique_ptr<TgtPDBaseObject> FetchUncompressed(std::uint32_t number,
                                                     const TgtPDXRefEntry& entry);
  std::unique_ptr<TgtPDBaseObject> FetchCompressed(std::uint32_t number,
                                                   const TgtPDXRefEntry& entry);
  const TgtObjectStream* LoadObjectStream(std::uint32_t streamNumber);
  TgtPDXRefEntry* EntryFor(std::uint32_t number);

  TgtBaseStreamPtr FStream;
  TgtPDBaseDoc* FParentDoc;
  TgtPDDecryptionHook* FCrypt = nullptr;
  std::vector<TgtPDXRefEntry> FEntries;
  std::unique_ptr<TgtPDDictionary> FTrailerDict;
  std::int64_t FStartXref = -1;
  bool FWriteAsStream = false;
  bool FRepaired = false;
  bool FScanned = false;
  std::uint32_t FStartObjectNumber = 0;
  std::uint32_t FLastObjectNumber = 0;
  std::size_t FSubsectionsRead = 0;
  // Recently used object streams, most recent first; a few are kept so that
  // files whose objects alternate between streams do not decode them again.
  std::list<std::unique_ptr<TgtObjectStream>> FObjectStreams;
  // Object streams being loaded (one cannot contain itself).
  std::vector<std::uint32_t> FLoadingStreams;
};

}  // namespace rotulix::pdf
