#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdf/bytes/Stream.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDXRefEntry.h"

namespace rotulix::pdf {

class TgtPDBaseDoc;
class TgtPDDecryptionHook;
class TgtPDParser;

// One decoded object stream and the index of the objects in it: their
// numbers and where each one's text lies in the decoded data. Objects are
// parsed from their slice when asked for.
struct TgtObjectStream {
  std::uint32_t FObjStrNum = 0;
  std::vector<std::uint32_t> FObjNumbers;
  std::vector<std::pair<std::int64_t, std::int64_t>> FRanges;  // start, length
  std::shared_ptr<TgtBaseStream> FData;
  std::size_t FDataSize = 0;

  std::size_t Count() const { return FObjNumbers.size(); }
  // The object at index i, parsed afresh (the caller owns it).
  std::unique_ptr<TgtPDBaseObject> Parse(std::size_t i, TgtPDBaseDoc* doc) const;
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
  // One above the highest object number any entry was read for.
  std::size_t GetSize() const { return FSize; }
  // True when an in-use entry (plain or compressed) lists the object.
  bool HasObject(std::uint32_t number);
  // Repairs by scanning the whole file unless a scan has run already;
  // true when it ran now.
  bool RepairByScan();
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
    FObjectStreamBytes = 0;
  }
  const TgtBaseStreamPtr& GetFileStream() const { return FStream; }
  // Position of the "%PDF-" header in the file: the origin of every offset
  // the cross-reference data gives.
  std::int64_t GetHeaderOffset() const { return FStart; }

 private:
  enum class SectionResult { kDone, kContinue, kFailed };

  std::int64_t FindHeaderOffset() const;
  // A file offset given by the cross-reference data, counted from the header.
  std::int64_t FromHeader(std::int64_t offset) const;
  SectionResult ReadSection(std::int64_t offset, std::int64_t& prev);
  SectionResult ReadTable(TgtPDParser& parser, std::int64_t& prev);
  SectionResult ReadXRefStream(TgtPDParser& parser, std::int64_t& prev);
  bool ReadXRefStreamEntries(const TgtPDStream& stream, const TgtPDDictionary& dict);
  bool Grow(std::uint64_t needed);
  void NoteSubsection(std::int64_t first, std::int64_t count);
  void KeepTrailer(const TgtPDDictionary& dict);
  void Repair();
  // Notes that the object the entry lists could not be read.
  // Warns that an object's body goes on after its value.
  void WarnUnended(std::uint32_t number, const TgtPDXRefEntry& entry);
  void IgnoreUnreadable(std::uint32_t number, const TgtPDXRefEntry& entry);
  void RepairFromLastXref();
  void ScanFile();
  std::unique_ptr<TgtPDParser> ParserAt(std::int64_t offset, bool allowStreams,
                                        TgtPDDecryptionHook* crypt = nullptr) const;
  std::unique_ptr<TgtPDBaseObject> FetchUncompressed(std::uint32_t number,
                                                     const TgtPDXRefEntry& entry);
  std::unique_ptr<TgtPDBaseObject> FetchCompressed(std::uint32_t number,
                                                   const TgtPDXRefEntry& entry);
  const TgtObjectStream* LoadObjectStream(std::uint32_t streamNumber);
  std::unique_ptr<TgtObjectStream> DecodeObjectStream(std::uint32_t streamNumber);
  void KeepObjectStream(std::unique_ptr<TgtObjectStream> objects);
  // Limit on the decoded size of streams held whole in memory.
  std::uint64_t MaxDecodedSize() const;
  TgtPDXRefEntry* EntryFor(std::uint32_t number);

  TgtBaseStreamPtr FStream;
  TgtPDBaseDoc* FParentDoc;
  TgtPDDecryptionHook* FCrypt = nullptr;
  // Indexed by object number; only numbers that occur in the file are held,
  // so a table that names one huge number stays small.
  std::unordered_map<std::size_t, TgtPDXRefEntry> FEntries;
  std::size_t FSize = 0;
  std::unique_ptr<TgtPDDictionary> FTrailerDict;
  std::int64_t FStartXref = -1;
  std::int64_t FStart = 0;
  bool FWriteAsStream = false;
  bool FRepaired = false;
  bool FScanned = false;
  std::uint32_t FStartObjectNumber = 0;
  std::uint32_t FLastObjectNumber = 0;
  std::size_t FSubsectionsRead = 0;
  // Recently used object streams, most recent first, kept up to a budget of
  // decoded bytes, so that files whose objects alternate between streams
  // do not decode them again while memory stays bounded.
  std::list<std::unique_ptr<TgtObjectStream>> FObjectStreams;
  std::size_t FObjectStreamBytes = 0;
  // Object streams being loaded (one cannot contain itself).
  std::vector<std::uint32_t> FLoadingStreams;
};

}  // namespace rotulix::pdf
