#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pdf/bytes/Stream.h"
#include "pdf/core/PDBaseObject.h"
#include "pdf/core/PDDictionary.h"

namespace rotulix::pdf {

// A stream object: its dictionary and a byte stream delivering its data.
// For a stream read from a file the byte stream is the decoding chain over
// a window of the file, so reading yields decoded bytes and
// GetUndecodedStream() the raw window. For a stream made in memory it is a
// memory stream holding the data as it is to be encoded. Clones share both
// the byte stream and the dictionary.
class TgtPDStream : public TgtPDBaseObject {
 public:
  // An empty, direct stream with an empty dictionary.
  explicit TgtPDStream(TgtPDBaseDoc* parentDoc = nullptr);
  TgtPDStream(TgtStreamPtr stream, std::shared_ptr<TgtPDDictionary> dict);
  TgtPDStream(TgtStreamPtr stream, std::uint32_t objNumber, std::uint32_t genNumber,
              std::shared_ptr<TgtPDDictionary> dict);

  bool IsStream() const override { return true; }
  bool Isof(std::string_view dictType) const { return FDict && FDict->IsDict(dictType); }

  TgtPDDictionary* GetDict() const { return FDict.get(); }
  const std::shared_ptr<TgtPDDictionary>& SharedDict() const { return FDict; }
  void SetDict(std::shared_ptr<TgtPDDictionary> dict) { FDict = std::move(dict); }
  const TgtStreamPtr& GetStream() const { return FStream; }
  // New data, as it is to be encoded: the stored bytes no longer hold the
  // stream, and the stream counts as changed.
  void SetStream(TgtStreamPtr stream);
  TgtPDBaseDoc* GetParentDoc() const { return FParentDoc; }
  void SetParentDoc(TgtPDBaseDoc* doc);

  int GetChar() { return FStream->GetChar(); }
  int LookChar() { return FStream->LookChar(); }
  std::size_t Read(std::uint8_t* buffer, std::size_t count) { return FStream->Read(buffer, count); }
  std::size_t Read(std::string& buffer, std::size_t count) { return FStream->Read(buffer, count); }
  long ReadLine(std::string& buffer, std::size_t count) { return FStream->ReadLine(buffer, count); }
  // Rewinds the decoding chain; any failure is reported as ExInvalidStream.
  void Reset() const;
  std::int64_t GetPosition() { return FStream->GetPosition(); }
  void SetPosition(std::int64_t position) { FStream->SetPosition(position); }
  std::size_t Write(std::string_view data) { return FStream->Write(data); }
  std::size_t Write(const std::uint8_t* buffer, std::size_t count) {
    return FStream->Write(buffer, count);
  }
  void Close() { FStream->Close(); }
  // Start of the raw data window, or 0 when the data is not a window.
  std::int64_t GetStart() const;
  void MoveStart(std::int64_t delta);
  // A new stream object over another window of the same raw data, or nullptr
  // when the data is not a base stream.
  std::unique_ptr<TgtPDStream> MakeSubStream(std::int64_t start, std::int64_t length,
                                             std::shared_ptr<TgtPDDictionary> dict,
                                             bool limited) const;

  // The stream below the filters: the raw window, or its decrypted form
  // for an encrypted document. Set by the parser, with the dictionary's
  // filter entries as they were read.
  void SetEncodedSource(TgtStreamPtr source);
  // True while the stored bytes still hold this stream: they were read from
  // a file, the data has not been replaced since, and the filter entries
  // ("Filter", "DecodeParms" and their file and short forms) still say what
  // they said then. A writer copies such bytes instead of decoding and
  // encoding them again, whatever else the dictionary gained or lost.
  bool HasStoredData() const;
  // For a copy whose dictionary was rebuilt entry by entry from source's
  // (references renumbered): takes over source's stored bytes when they
  // still hold source, and judges later edits against the new dictionary.
  void KeepStoredDataOf(const TgtPDStream& source);
  // The stored bytes with any encryption undone but the filters still
  // applied: what a writer copies when it keeps a stream's filters.
  std::string GetEncodedData() const;

  // The whole decoded data (from the start).
  std::string GetDecodedData() const;
  // The same, refused with ExStreamTooLarge beyond limit bytes: for data
  // that must be held whole, so that a small file cannot inflate without
  // bound.
  std::string GetDecodedData(std::uint64_t limit) const;
  // The number of decoded bytes, counted without keeping them.
  std::uint64_t GetDecodedSize() const;
  // The raw bytes as stored (before any filter or decryption is undone for
  // file streams; the data as held for memory streams).
  std::string GetRawData() const;

  std::unique_ptr<TgtPDBaseObject> Clone() const override;
  // Takes the source's undecoded data and a copy of its dictionary.
  void Assign(const TgtPDBaseObject& source) override;
  std::uint32_t SaveToStream(TgtStream& stream, bool onlyChanged, TgtPDSaveContext* xref) override;
  void WriteDirect(std::string& out, TgtPDSaveContext* xref) const override;

 private:
  TgtStreamPtr FStream;
  TgtStreamPtr FEncoded;
  // The filter entries as read, written out; empty when the stored bytes
  // do not hold the stream.
  std::optional<std::string> FStoredFilters;
  std::shared_ptr<TgtPDDictionary> FDict;
  TgtPDBaseDoc* FParentDoc = nullptr;
};

}  // namespace rotulix::pdf
