/*
 * Keeps two views of a stream's data: the decoding chain that callers read and, for data read from
 * a file, the stored bytes below the filters. A text snapshot of the filter entries links them:
 * while it matches the dictionary, a writer can copy the stored bytes. Replacing the data through
 * SetStream drops both the bytes and the snapshot. Clones share one read position, so the getters
 * for whole data rewind first and disturb a read in progress elsewhere.
 */
#include "pdf/core/PDStream.h"

#include <algorithm>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

namespace {

// The entries that say how the stored bytes decode, written as they stand
// (references as references, nothing resolved): equal texts mean the stored
// bytes still decode to the stream's data.
std::string FilterEntriesOf(const TgtPDDictionary* dict) {
  std::string out;
  if (!dict) return out;
  // The fixed key order makes the text independent of the order in the dictionary. An absent key
  // adds nothing, so adding or removing an entry changes the text just as editing one does.
  for (const char* key : {"Filter", "DecodeParms", "F", "DP", "FFilter", "FDecodeParms"}) {
    const TgtPDBaseObject* value = dict->LookupRefObj(key);
    if (!value) continue;
    out += '/';
    out += key;
    out += ' ';
    value->WriteDirect(out, nullptr);
    out += '\n';
  }
  return out;
}

}  // namespace

TgtPDStream::TgtPDStream(TgtPDBaseDoc* parentDoc)
    : FStream(std::make_shared<TgtMemoryStream>()),
      FDict(std::make_shared<TgtPDDictionary>(parentDoc)),
      FParentDoc(parentDoc) {}

TgtPDStream::TgtPDStream(TgtStreamPtr stream, std::shared_ptr<TgtPDDictionary> dict)
    : FStream(stream ? std::move(stream) : std::make_shared<TgtMemoryStream>()),
      FDict(dict ? std::move(dict) : std::make_shared<TgtPDDictionary>()) {
  // Read from FDict, not from the parameter, which has been moved from by now and may have been
  // null.
  FParentDoc = FDict->GetParentDoc();
}

TgtPDStream::TgtPDStream(TgtStreamPtr stream, std::uint32_t objNumber, std::uint32_t genNumber,
                         std::shared_ptr<TgtPDDictionary> dict)
    : TgtPDStream(std::move(stream), std::move(dict)) {
  FObjNumber = objNumber;
  FGenNumber = genNumber;
}

void TgtPDStream::SetParentDoc(TgtPDBaseDoc* doc) {
  FParentDoc = doc;
  if (FDict) FDict->SetParentDoc(doc);
}

void TgtPDStream::SetStream(TgtStreamPtr stream) {
  FStream = std::move(stream);
  // With both cleared, HasStoredData turns false and GetEncodedData falls back to the new data.
  FEncoded.reset();
  FStoredFilters.reset();
  FIsChanged = true;
}

void TgtPDStream::SetEncodedSource(TgtStreamPtr source) {
  FEncoded = std::move(source);
  // The snapshot is taken from the dictionary as it stands now, so its filter entries must be in
  // place before this call.
  FStoredFilters =
      FEncoded ? std::optional<std::string>(FilterEntriesOf(FDict.get())) : std::nullopt;
}

bool TgtPDStream::HasStoredData() const {
  // Compared afresh on each call: an edit to a filter entry turns this false, and undoing that
  // edit turns it true again.
  return FEncoded && FStoredFilters && *FStoredFilters == FilterEntriesOf(FDict.get());
}

void TgtPDStream::KeepStoredDataOf(const TgtPDStream& source) {
  if (source.HasStoredData()) {
    FEncoded = source.FEncoded;
    // Taken from the new dictionary, not copied: a renumbered reference, say 5 0 R become 9 0 R,
    // would make the source's text differ although the filters are the same.
    FStoredFilters = FilterEntriesOf(FDict.get());
  } else {
    FStoredFilters.reset();
  }
}

void TgtPDStream::Reset() const {
  try {
    FStream->Reset();
  } catch (const std::exception&) {
    throw ExInvalidStream();
  }
}

std::int64_t TgtPDStream::GetStart() const {
  const TgtBaseStream* base = FStream->GetBaseStream();
  return base ? base->GetStart() : 0;
}

void TgtPDStream::MoveStart(std::int64_t delta) {
  if (TgtBaseStream* base = FStream->GetBaseStream()) base->MoveStart(delta);
}

std::unique_ptr<TgtPDStream> TgtPDStream::MakeSubStream(std::int64_t start, std::int64_t length,
                                                        std::shared_ptr<TgtPDDictionary> dict,
                                                        bool limited) const {
  TgtBaseStream* base = FStream->GetBaseStream();
  if (!base) return nullptr;
  return std::make_unique<TgtPDStream>(base->MakeSubStream(start, length, limited),
                                       std::move(dict));
}

std::string TgtPDStream::GetDecodedData() const {
  Reset();
  return FStream->ReadAll();
}

std::string TgtPDStream::GetDecodedData(std::uint64_t limit) const {
  Reset();
  // Gathered in blocks and joined once the size is known: a string grown by
  // doubling would hold half as much again as the limit before refusing.
  // The blocks start small (most content streams are) and grow to 1 MiB.
  constexpr std::size_t kFirstBlock = 16 << 10;
  constexpr std::size_t kLargestBlock = 1 << 20;
  std::vector<std::string> blocks;
  std::uint64_t total = 0;
  // A read of zero bytes ends the loop; a short read just makes a short block. Sizes run 16, 32,
  // 64 KiB and so on, reaching 1 MiB at the seventh block.
  for (std::size_t size = kFirstBlock;; size = std::min(size * 2, kLargestBlock)) {
    std::string block(size, '\0');
    const std::size_t got = FStream->Read(reinterpret_cast<std::uint8_t*>(block.data()), size);
    if (got == 0) break;
    total += got;
    // Exactly limit bytes still pass. The test follows each read, so at most one block is decoded
    // beyond the limit.
    if (total > limit) throw ExStreamTooLarge(limit);
    block.resize(got);
    blocks.push_back(std::move(block));
  }
  // A single block is handed over without copying; an empty stream has no blocks and falls through
  // to an empty string.
  if (blocks.size() == 1) return std::move(blocks.front());
  std::string data;
  data.reserve(static_cast<std::size_t>(total));
  for (std::string& block : blocks) {
    data += block;
    // Swapping with a temporary releases the block's memory at once, where clear() could keep its
    // capacity until the end.
    std::string().swap(block);
  }
  return data;
}

std::uint64_t TgtPDStream::GetDecodedSize() const {
  Reset();
  std::uint64_t size = 0;
  std::uint8_t block[64 * 1024];
  while (const std::size_t got = FStream->Read(block, sizeof block)) size += got;
  return size;
}

std::string TgtPDStream::GetRawData() const {
  TgtStream* raw = FStream->GetUndecodedStream();
  if (!raw) raw = FStream.get();
  raw->Reset();
  return raw->ReadAll();
}

std::string TgtPDStream::GetEncodedData() const {
  if (!FEncoded) return GetRawData();
  FEncoded->Reset();
  return FEncoded->ReadAll();
}

std::unique_ptr<TgtPDBaseObject> TgtPDStream::Clone() const {
  auto copy = std::make_unique<TgtPDStream>(FStream, FObjNumber, FGenNumber, FDict);
  // The constructor took the parent from the dictionary, which may name another document than this
  // stream does.
  copy->FParentDoc = FParentDoc;
  copy->FEncoded = FEncoded;
  copy->FStoredFilters = FStoredFilters;
  CopyFlagsTo(*copy, true, false);
  return copy;
}

void TgtPDStream::Assign(const TgtPDBaseObject& source) {
  TgtPDBaseObject::Assign(source);
  const auto* other = As<TgtPDStream>(&source);
  if (!other || other == this) return;
  // GetEncodedData leaves filters applied, which fits the filter entries copied with the
  // dictionary below.
  FStream = std::make_shared<TgtMemoryStream>(other->GetEncodedData());
  FDict = std::make_shared<TgtPDDictionary>(FParentDoc);
  if (other->FDict) FDict->Assign(*other->FDict);
  // The dictionary is written inline as part of the stream, so it carries no object number of its
  // own.
  FDict->SetObjNumber(kDirectObject);
  FDict->SetGenNumber(kDirectObject);
}

void TgtPDStream::WriteDirect(std::string& out, TgtPDSaveContext* xref) const {
  if (FDict) {
    FDict->WriteDirect(out, xref);
  } else {
    out += "<<>>";
  }
}

std::uint32_t TgtPDStream::SaveToStream(TgtStream& stream, bool onlyChanged,
                                        TgtPDSaveContext* xref) {
  if (onlyChanged && !FIsChanged) return 0;
  std::string head;
  if (!IsDirect()) head = IndirectHeader(stream, xref);
  WriteDirect(head, xref);
  head += "\r\nstream\r\n";
  stream.Write(head);
  // The dictionary has already been written here, so a change StreamData makes to it would not
  // reach the output; its entries must describe the data beforehand.
  const std::string data = xref ? xref->StreamData(*this) : GetRawData();
  stream.Write(data);
  const std::string tail = IsDirect() ? "" : "\r\nendstream\r\nendobj\r\n";
  stream.Write(tail);
  return static_cast<std::uint32_t>(head.size() + data.size() + tail.size());
}

}  // namespace rotulix::pdf
