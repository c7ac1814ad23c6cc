/*
 * Turns the cross-reference data of a PDF into a map of entries and fetches objects through that
 * map. GenerateTable walks the sections from the newest to the oldest, and ReadTable and
 * ReadXRefStream fill in just what no newer section has defined. Fetch then looks an entry up and
 * parses the object either at its file offset or out of a decoded object stream held in a cache.
 * The two fetch paths lead into each other: loading an object stream fetches the stream object
 * first, and a fetch that lands on the wrong thing calls Repair and tries again with the new
 * entry. GenerateTable has to run before objects are fetched, since the map is empty until then.
 */
#include "pdf/core/PDXRef.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDParser.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDTokens.h"
#include "pdf/core/StartXref.h"

namespace rotulix::pdf {

namespace {

// No real file comes near this many objects; a table claiming more is
// damage. Entries are held for the numbers that occur, so a claim below the
// limit costs nothing either until entries for it are actually read.
constexpr std::uint64_t kMaxEntries = 1u << 23;
// Decoded object streams kept for later fetches, in bytes.
constexpr std::size_t kObjectStreamCacheBytes = 128u << 20;
// How far into the file the "%PDF-" header is looked for.
constexpr std::int64_t kHeaderSearch = 1024;

// Anything that is not an integer gives -1, so a caller that refuses negative values refuses wrong
// types in the same test.
std::int64_t IntegerValue(const TgtPDBaseObject& object) {
  const auto* integer = As<TgtPDInteger>(&object);
  return integer ? integer->GetValue() : -1;
}

}  // namespace

// The document pointer is not owned and may be null; warnings are then dropped and the default
// limit on decoded sizes applies.
TgtPDXRef::TgtPDXRef(TgtBaseStreamPtr file, TgtPDBaseDoc* parentDoc)
    : FStream(std::move(file)), FParentDoc(parentDoc) {}

TgtPDXRef::~TgtPDXRef() = default;

std::int64_t TgtPDXRef::GetStartXref() {
  // Negative means not looked up yet, so a search that gives a negative result is repeated on the
  // next call.
  if (FStartXref < 0) FStartXref = FindStartXref(*FStream);
  return FStartXref;
}

// ReadSection and ReadTable leave crypt null, so cross-reference data is read without decryption;
// FetchUncompressed passes FCrypt.
std::unique_ptr<TgtPDParser> TgtPDXRef::ParserAt(std::int64_t offset, bool allowStreams,
                                                  TgtPDDecryptionHook* crypt) const {
  auto window = FStream->MakeSubStream(offset, 0, false);
  return std::make_unique<TgtPDParser>(FParentDoc, crypt, allowStreams,
                                       std::make_unique<TgtPDLexer>(std::move(window)));
}

// Raises FSize to cover an entry without creating it; callers pass index + 1. With the limit of
// 8388608, index 8388607 is the last one accepted. False means the entry must not be stored.
bool TgtPDXRef::Grow(std::uint64_t needed) {
  if (needed > kMaxEntries) return false;
  FSize = std::max<std::size_t>(FSize, static_cast<std::size_t>(needed));
  return true;
}

// Callers must have checked that first + count stays within kMaxEntries, or the cast could cut the
// number short. A subsection "0 10" makes 9 the last object number. This follows the header's
// claim, while FSize follows the entries actually read.
void TgtPDXRef::NoteSubsection(std::int64_t first, std::int64_t count) {
  if (count > 0) {
    FLastObjectNumber = std::max<std::uint32_t>(FLastObjectNumber,
                                                static_cast<std::uint32_t>(first + count - 1));
  }
  // A subsection that starts at 0 is labelled normally, so lookups need no shift.
  if (first == 0) FStartObjectNumber = 0;
  ++FSubsectionsRead;
}

void TgtPDXRef::KeepTrailer(const TgtPDDictionary& dict) {
  if (FTrailerDict) return;  // the newest section's trailer is the document's
  // A copy is needed because the dictionary passed in belongs to an object that goes away when the
  // section has been read.
  FTrailerDict = dict.CloneDict();
  FTrailerDict->SetObjNumber(TgtPDBaseObject::kDirectObject);
  FTrailerDict->SetParentDoc(FParentDoc);
}

// A negative startxref stays negative and is then refused by ReadSection, whatever the header
// position.
std::int64_t TgtPDXRef::FromHeader(std::int64_t offset) const {
  // Offsets no file reaches are left as they are (and fail as such).
  return offset >= 0 && offset < (std::int64_t{1} << 60) ? offset + FStart : offset;
}

std::int64_t TgtPDXRef::FindHeaderOffset() const {
  const std::string head = FStream->MakeSubStream(0, kHeaderSearch, true)->ReadAll();
  const std::size_t at = head.find("%PDF-");
  // Without a header, offsets count from the start of the file.
  return at == std::string::npos ? 0 : static_cast<std::int64_t>(at);
}

void TgtPDXRef::GenerateTable() {
  // Bytes before the header (a mail gateway's or generator's junk) are not
  // part of the PDF: offsets count from the header.
  FStart = FindHeaderOffset();
  // FromHeader adds FStart, so the header has to be located before this. With the header at byte
  // 20, a startxref of 1000 leads to byte 1020.
  std::int64_t offset = FromHeader(GetStartXref());
  std::set<std::int64_t> visited;
  for (;;) {
    // Offsets already read are remembered, so a chain that points back into itself ends here with
    // the entries gathered so far.
    if (!visited.insert(offset).second) break;  // a Prev loop
    std::int64_t prev = -1;
    const SectionResult result = ReadSection(offset, prev);
    // One bad section ends the walk: the repair takes over and older sections are not read.
    if (result == SectionResult::kFailed) {
      Repair();
      break;
    }
    if (result == SectionResult::kDone || prev < 0) break;
    offset = FromHeader(prev);
  }
  // The chain can also end without a failure and without a trailer, for example when startxref
  // points at something that is neither a table nor a stream object.
  if (!FTrailerDict) Repair();
  if (!FTrailerDict) throw ExImproperCrossRefTableOrStream();
}

TgtPDXRef::SectionResult TgtPDXRef::ReadSection(std::int64_t offset, std::int64_t& prev) {
  if (offset < 0 || offset >= FStream->GetSize()) return SectionResult::kFailed;
  auto parser = ParserAt(offset, true);
  const TgtPDBaseObject& first = parser->Current();
  // A classic table opens with the keyword xref, a cross-reference stream with its object number,
  // as in "12 0 obj", so the first token is enough to choose the reader.
  if (first.IsCommand()) return ReadTable(*parser, prev);
  if (first.IsInteger()) return ReadXRefStream(*parser, prev);
  return SectionResult::kDone;
}

// Reads one classic table, its trailer and, in a hybrid file, the stream the trailer names. prev
// is set only when all of that succeeds. Entries stored before a failure stay in FEntries.
TgtPDXRef::SectionResult TgtPDXRef::ReadTable(TgtPDParser& parser, std::int64_t& prev) {
  if (!parser.Current().IsCommand("xref")) return SectionResult::kFailed;
  parser.Shift();
  // Entries this table marks free; its hybrid stream may still define them.
  std::unordered_set<std::size_t> freedHere;
  for (;;) {
    const TgtPDBaseObject& token = parser.Current();
    if (token.IsCommand("trailer")) break;
    // Both numbers of a subsection header are checked by looking ahead, before either is consumed.
    if (!token.IsInteger() || !parser.Next().IsInteger()) return SectionResult::kFailed;
    const std::int64_t first = IntegerValue(*parser.GetObject());
    const std::int64_t count = IntegerValue(*parser.GetObject());
    // The list grows as lines are actually read, not by what the header
    // claims: a damaged header must not allocate millions of entries.
    if (first < 0 || count < 0 || static_cast<std::uint64_t>(first) > kMaxEntries ||
        static_cast<std::uint64_t>(count) > kMaxEntries - static_cast<std::uint64_t>(first)) {
      return SectionResult::kFailed;
    }
    // Must be worked out before NoteSubsection, which raises FSubsectionsRead. Only the very first
    // subsection of the whole chain can carry the wrong label.
    bool labelQuirk = FSubsectionsRead == 0 && first == 1;
    NoteSubsection(first, count);
    for (std::int64_t i = 0; i < count; ++i) {
      auto offsetToken = parser.GetObject();
      auto genToken = parser.GetObject();
      const TgtPDBaseObject& kind = parser.Current();
      const bool inUse = kind.IsCommand("n");
      if (!offsetToken->IsInteger() || !genToken->IsInteger() || (!inUse && !kind.IsCommand("f"))) {
        return SectionResult::kFailed;
      }
      parser.Shift();
      // A table labelled "1 N" that starts with the free entry of object 0:
      // object n is then found on line n + 1.
      if (i == 0 && labelQuirk && !inUse) FStartObjectNumber = 1;
      const auto index = static_cast<std::size_t>(first + i);
      if (!Grow(index + 1)) return SectionResult::kFailed;
      TgtPDXRefEntry& entry = FEntries[index];
      // Sections are read newest first, so an entry that is already defined comes from a newer
      // update and must not be overwritten. The tokens have been consumed by now, which keeps the
      // parser in step.
      if (entry.IsDefined()) continue;
      // Only an in-use line holds a byte position; the number on a free line is not one and is
      // stored unshifted.
      entry.FOffset = inUse ? FromHeader(IntegerValue(*offsetToken)) : IntegerValue(*offsetToken);
      // A negative generation becomes 0; cast as it is, it would wrap to a huge value.
      entry.FGenNum =
          static_cast<std::uint32_t>(std::max<std::int64_t>(0, IntegerValue(*genToken)));
      entry.FEntryType = inUse ? TgtPDXRefEntrytype::xeUnCompressed : TgtPDXRefEntrytype::xeFree;
      // Reached just for entries this table defined itself. An object freed by a newer section is
      // not listed here, so the hybrid stream cannot bring it back.
      if (!inUse) freedHere.insert(index);
    }
  }
  parser.Shift();
  auto trailer = parser.GetObject();
  const auto* dict = As<TgtPDDictionary>(trailer.get());
  if (!dict) return SectionResult::kFailed;
  // Kept before the hybrid stream is read, so the table's trailer wins over the stream's
  // dictionary.
  KeepTrailer(*dict);
  if (const std::int64_t stm = dict->LookUpInteger("XRefStm", -1); stm >= 0) {
    // Hybrid file: the stream lists objects the table leaves out (those the
    // table marks free, too, which word processors rely on).
    for (std::size_t index : freedHere) FEntries[index] = TgtPDXRefEntry();
    // The chain goes on from the Prev of the table's trailer; the one in the hybrid stream is not
    // followed.
    std::int64_t ignoredPrev = -1;
    auto streamParser = ParserAt(FromHeader(stm), true);
    if (!streamParser->Current().IsInteger() ||
        ReadXRefStream(*streamParser, ignoredPrev) == SectionResult::kFailed) {
      // The free entries are restored on failure too, so none of them is left undefined.
      for (std::size_t index : freedHere) {
        if (!FEntries[index].IsDefined()) FEntries[index] = {TgtPDXRefEntrytype::xeFree, 0, 65535};
      }
      return SectionResult::kFailed;
    }
    // What the stream did not define goes back to free. Offset 0 counts as defined, so an older
    // section cannot revive the object.
    for (std::size_t index : freedHere) {
      if (!FEntries[index].IsDefined()) FEntries[index] = {TgtPDXRefEntrytype::xeFree, 0, 65535};
    }
  }
  prev = dict->LookUpInteger("Prev", -1);
  return prev >= 0 ? SectionResult::kContinue : SectionResult::kDone;
}

// Expects the parser at the object number and reads "number generation obj" and then the stream. A
// hybrid table uses this as well as the main chain.
TgtPDXRef::SectionResult TgtPDXRef::ReadXRefStream(TgtPDParser& parser, std::int64_t& prev) {
  auto number = parser.GetObject();
  auto generation = parser.GetObject();
  if (!number->IsInteger() || !generation->IsInteger() || !parser.Current().IsCommand("obj")) {
    return SectionResult::kFailed;
  }
  parser.Shift();
  auto object = parser.GetObject();
  const auto* stream = As<TgtPDStream>(object.get());
  if (!stream || !stream->GetDict()) return SectionResult::kFailed;
  // This reference points into object, which has to live until the end of the method.
  const TgtPDDictionary& dict = *stream->GetDict();
  FWriteAsStream = true;
  // The entries come before KeepTrailer, so the dictionary of a section that fails here does not
  // become the document's trailer.
  if (!ReadXRefStreamEntries(*stream, dict)) return SectionResult::kFailed;
  KeepTrailer(dict);
  prev = dict.LookUpInteger("Prev", -1);
  return prev >= 0 ? SectionResult::kContinue : SectionResult::kDone;
}

// Decodes fixed-width binary records. With W [1 2 1], the bytes 01 02 10 00 give type 1, offset
// 0x0210 = 528 and generation 0. Size is required even when Index is present, but sets the range
// only when Index is missing.
bool TgtPDXRef::ReadXRefStreamEntries(const TgtPDStream& stream, const TgtPDDictionary& dict) {
  const std::int64_t size = dict.LookUpInteger("Size", -1);
  const auto* widths = As<TgtPDArray>(dict.LookUp("W"));
  if (size < 0 || !widths || widths->GetLength() < 3 ||
      static_cast<std::uint64_t>(size) > kMaxEntries) {
    return false;
  }
  int w[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const TgtPDBaseObject* width = widths->Get(i);
    if (!width || !width->IsInteger()) return false;
    w[i] = static_cast<int>(IntegerValue(*width));
    // field gathers a value in 64 bits, so more than eight bytes would push the leading ones out.
    if (w[i] < 0 || w[i] > 8) return false;
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> sections;
  if (const auto* index = As<TgtPDArray>(dict.LookUp("Index"))) {
    // Index holds pairs of first number and count; a leftover single number at the end is ignored.
    for (std::size_t i = 0; i + 1 < index->GetLength(); i += 2) {
      const TgtPDBaseObject* first = index->Get(i);
      const TgtPDBaseObject* count = index->Get(i + 1);
      if (!first || !count || !first->IsInteger() || !count->IsInteger()) return false;
      if (IntegerValue(*first) < 0 || IntegerValue(*count) < 0) return false;
      sections.emplace_back(IntegerValue(*first), IntegerValue(*count));
    }
  } else {
    sections.emplace_back(0, size);
  }
  const std::string data = stream.GetDecodedData(MaxDecodedSize());
  const std::size_t entrySize = static_cast<std::size_t>(w[0] + w[1] + w[2]);
  std::size_t pos = 0;
  // Reads a big-endian number and moves pos on. It does not check bounds itself; the loop below
  // makes sure that a whole record is there. A field of width 0 takes no bytes and gives the
  // fallback.
  auto field = [&](int width, std::uint64_t fallback) {
    if (width == 0) return fallback;
    std::uint64_t value = 0;
    for (int k = 0; k < width; ++k) value = (value << 8) | static_cast<unsigned char>(data[pos++]);
    return value;
  };
  for (const auto& [first, count] : sections) {
    if (static_cast<std::uint64_t>(first) > kMaxEntries ||
        static_cast<std::uint64_t>(count) > kMaxEntries - static_cast<std::uint64_t>(first)) {
      return false;
    }
    NoteSubsection(first, count);
    for (std::int64_t i = 0; i < count; ++i) {
      // Running out of data is no failure: the entries read so far stand. The test for 0 stops the
      // loop when all widths are 0, as such records would never use up the data.
      if (entrySize == 0 || pos + entrySize > data.size()) return true;  // data ran out
      // The calls must stay in this order, because each one advances pos. They also have to come
      // before the check for a defined entry, or a skipped record would shift the ones after it. A
      // missing type means 1, an object stored plainly.
      const std::uint64_t type = field(w[0], 1);
      const std::uint64_t second = field(w[1], 0);
      const std::uint64_t third = field(w[2], 0);
      if (!Grow(static_cast<std::uint64_t>(first + i) + 1)) return false;
      TgtPDXRefEntry& entry = FEntries[static_cast<std::size_t>(first + i)];
      if (entry.IsDefined()) continue;
      switch (type) {
        // The second field is dropped; offset 0 is enough to mark the entry as defined.
        case 0: entry = {TgtPDXRefEntrytype::xeFree, 0, static_cast<std::uint32_t>(third)}; break;
        case 1:
          entry = {TgtPDXRefEntrytype::xeUnCompressed, FromHeader(static_cast<std::int64_t>(second)),
                   static_cast<std::uint32_t>(third)};
          break;
        case 2:
          // Here the second field is the number of the containing object stream, not a byte
          // position, so FromHeader must not be applied. The third is the index inside that
          // stream.
          entry = {TgtPDXRefEntrytype::xeCompressed, static_cast<std::int64_t>(second),
                   static_cast<std::uint32_t>(third)};
          break;
        default:
          return false;
      }
    }
  }
  return true;
}

// Takes the index as stored. EntryFor, in contrast, takes an object number and adds
// FStartObjectNumber, so the two differ by one in a table with the shifted label.
const TgtPDXRefEntry* TgtPDXRef::GetEntry(std::size_t index) const {
  const auto found = FEntries.find(index);
  return found != FEntries.end() ? &found->second : nullptr;
}

// Overwrites whatever is there, unlike the section readers, and silently ignores an index beyond
// the limit.
void TgtPDXRef::SetEntry(std::size_t index, const TgtPDXRefEntry& value) {
  if (!Grow(static_cast<std::uint64_t>(index) + 1)) return;
  FEntries[index] = value;
}

bool TgtPDXRef::IsEntryFree(std::size_t index) const {
  const TgtPDXRefEntry* entry = GetEntry(index);
  return !entry || entry->FEntryType == TgtPDXRefEntrytype::xeFree;
}

// Tells whether the table lists the object, not whether it can be read; Fetch may still return an
// error for it.
bool TgtPDXRef::HasObject(std::uint32_t number) {
  const TgtPDXRefEntry* entry = EntryFor(number);
  return entry && entry->IsDefined() && entry->FEntryType != TgtPDXRefEntrytype::xeFree;
}

TgtPDXRefEntry* TgtPDXRef::EntryFor(std::uint32_t number) {
  const auto found = FEntries.find(static_cast<std::size_t>(number) + FStartObjectNumber);
  return found != FEntries.end() ? &found->second : nullptr;
}

// Parses the object anew on each call, so two calls give two separate objects.
std::unique_ptr<TgtPDBaseObject> TgtPDXRef::Fetch(std::uint32_t number) {
  const TgtPDXRefEntry* found = EntryFor(number);
  if (!found) return std::make_unique<TgtPDError>();
  // Copied because the fetch below may run Repair, which can change the table while the entry is
  // still needed.
  const TgtPDXRefEntry entry = *found;
  std::unique_ptr<TgtPDBaseObject> object;
  switch (entry.FEntryType) {
    case TgtPDXRefEntrytype::xeUnCompressed: object = FetchUncompressed(number, entry); break;
    case TgtPDXRefEntrytype::xeCompressed: object = FetchCompressed(number, entry); break;
    // A free object, like an unlisted one, gives an error without a warning, as nothing is
    // damaged.
    case TgtPDXRefEntrytype::xeFree: return std::make_unique<TgtPDError>();
  }
  if (!object || object->IsError() || object->IsEOF()) {
    IgnoreUnreadable(number, entry);
    return std::make_unique<TgtPDError>();
  }
  object->SetObjNumber(number);
  // A compressed entry keeps an index in FGenNum, so the generation is set to 0 here instead.
  object->SetGenNumber(entry.FEntryType == TgtPDXRefEntrytype::xeCompressed ? 0
                                                                            : entry.GetGenNum());
  // An object just read must not look edited or already written.
  object->SetIsChanged(false);
  object->SetIsWritten(false);
  if (auto* stream = As<TgtPDStream>(object.get()); stream && stream->GetDict()) {
    stream->GetDict()->SetIsChanged(false);
    stream->SetParentDoc(FParentDoc);
  }
  return object;
}

void TgtPDXRef::IgnoreUnreadable(std::uint32_t number, const TgtPDXRefEntry& entry) {
  if (!FParentDoc) return;
  const bool compressed = entry.FEntryType == TgtPDXRefEntrytype::xeCompressed;
  // The offset of a compressed entry is an object stream number, so -1 is passed instead of a
  // misleading file position.
  FParentDoc->Warn({TgtPDWarning::Kind::kObjectIgnored, number, compressed ? -1 : entry.FOffset,
                    "object " + std::to_string(number) + " cannot be read; read as null"});
}

// Checks that "number generation obj" stands at the offset before it trusts the entry. If it does
// not, the file is repaired and the object is fetched by its new entry, which may be of the other
// kind.
std::unique_ptr<TgtPDBaseObject> TgtPDXRef::FetchUncompressed(std::uint32_t number,
                                                              const TgtPDXRefEntry& entry) {
  auto parser = ParserAt(entry.FOffset, true, FCrypt);
  // Steps over one stray keyword, so an offset that lands on the endobj before "5 0 obj" still
  // finds object 5. The keyword obj is left alone, since the numbers are then already behind.
  if (parser->Current().IsCommand() && !parser->Current().IsCommand("obj")) parser->Shift();
  const bool headerMatches = IntegerValue(parser->Current()) == static_cast<std::int64_t>(number) &&
                             parser->Next().IsInteger();
  std::unique_ptr<TgtPDBaseObject> generation;
  if (headerMatches) {
    parser->GetObject();
    generation = parser->GetObject();
  }
  // generation is null when the header does not match; the order of these tests keeps it from
  // being used then.
  if (!headerMatches || IntegerValue(*generation) != entry.GetGenNum() ||
      !parser->Current().IsCommand("obj")) {
    // After a scan there is nothing better to try. This also keeps the repair and the repeated
    // fetch from going round without end.
    if (FScanned) return std::make_unique<TgtPDError>();
    Repair();
    const TgtPDXRefEntry* repaired = EntryFor(number);
    if (!repaired || repaired->FEntryType == TgtPDXRefEntrytype::xeFree) {
      return std::make_unique<TgtPDError>();
    }
    const TgtPDXRefEntry copy = *repaired;
    return copy.FEntryType == TgtPDXRefEntrytype::xeCompressed ? FetchCompressed(number, copy)
                                                                : FetchUncompressed(number, copy);
  }
  parser->Shift();
  // The target names the object in warnings, too; the parser decrypts only
  // when it has a hook.
  const TgtPDDecryptTarget target{number, entry.GetGenNum()};
  std::unique_ptr<TgtPDBaseObject> value = parser->GetObject(&target);
  // Nesting that is too deep is raised to the caller and not turned into a null object like other
  // damage.
  if (parser->NestedTooDeep()) throw ExNestedTooDeep("object " + std::to_string(number));
  // A keyword where the value should be (damaged opening bytes) is no
  // value: the object reads as null, with a warning.
  if (value->IsCommand()) return std::make_unique<TgtPDError>();
  // What follows the value must end the object; otherwise the body held
  // more (or other) than one value, and what was read may not be what was
  // meant. The value is kept, as other readers keep it, and said.
  if (!value->IsError() && !value->IsEOF() && !parser->Current().IsCommand("endobj")) {
    WarnUnended(number, entry);
  }
  return value;
}

void TgtPDXRef::WarnUnended(std::uint32_t number, const TgtPDXRefEntry& entry) {
  if (!FParentDoc) return;
  FParentDoc->Warn({TgtPDWarning::Kind::kObjectMalformed, number, entry.FOffset,
                    "object " + std::to_string(number) +
                        " does not end after its value (no endobj there); its first value is read"});
}

// An entry with offset 12 and generation 3 for object 40 means: load object stream 12, where the
// number at index 3 must be 40.
std::unique_ptr<TgtPDBaseObject> TgtPDXRef::FetchCompressed(std::uint32_t number,
                                                            const TgtPDXRefEntry& entry) {
  if (entry.FOffset < 0 || entry.FOffset > 0xFFFFFFFF) return std::make_unique<TgtPDError>();
  const TgtObjectStream* objects = LoadObjectStream(static_cast<std::uint32_t>(entry.FOffset));
  if (!objects) return std::make_unique<TgtPDError>();
  const std::size_t index = entry.FGenNum;
  // The number is compared as well as the index, so a stale entry cannot return a different
  // object. A stream that could not be decoded has a count of 0 and fails here too.
  if (index < objects->Count() && objects->FObjNumbers[index] == number) {
    return objects->Parse(index, FParentDoc);
  }
  // The object is not where the table says: like a wrong offset, this is
  // damage that a scan of the file mends.
  if (FScanned) return std::make_unique<TgtPDError>();
  Repair();
  const TgtPDXRefEntry* repaired = EntryFor(number);
  if (!repaired || repaired->FEntryType == TgtPDXRefEntrytype::xeFree) {
    return std::make_unique<TgtPDError>();
  }
  const TgtPDXRefEntry copy = *repaired;
  return copy.FEntryType == TgtPDXRefEntrytype::xeCompressed ? FetchCompressed(number, copy)
                                                             : FetchUncompressed(number, copy);
}

// No decryption hook is passed: the containing stream went through Fetch, which applies FCrypt.
// Stream objects are not accepted here, as the format does not allow them inside object streams.
std::unique_ptr<TgtPDBaseObject> TgtObjectStream::Parse(std::size_t i, TgtPDBaseDoc* doc) const {
  if (i >= FRanges.size() || !FData) return std::make_unique<TgtPDError>();
  const auto [start, length] = FRanges[i];
  TgtPDParser parser(doc, nullptr, false,
                     std::make_unique<TgtPDLexer>(FData->MakeSubStream(start, length, true)));
  std::unique_ptr<TgtPDBaseObject> object = parser.GetObject();
  if (parser.NestedTooDeep()) {
    throw ExNestedTooDeep("object " + std::to_string(i < FObjNumbers.size() ? FObjNumbers[i] : 0));
  }
  return object;
}

std::uint64_t TgtPDXRef::MaxDecodedSize() const {
  return FParentDoc ? FParentDoc->GetMaxDecodedStreamSize() : kDefaultMaxDecodedStreamSize;
}

// Returns the decoded stream from the cache or decodes it now. The cache owns the result, and the
// pointer holds only until the stream is dropped, which a later load can cause.
const TgtObjectStream* TgtPDXRef::LoadObjectStream(std::uint32_t streamNumber) {
  for (auto it = FObjectStreams.begin(); it != FObjectStreams.end(); ++it) {
    if ((*it)->FObjStrNum == streamNumber) {
      // Moves the hit to the front, so the back of the list is the one used longest ago. splice
      // relinks the node and leaves the object where it is.
      FObjectStreams.splice(FObjectStreams.begin(), FObjectStreams, it);
      return FObjectStreams.front().get();
    }
  }
  if (std::find(FLoadingStreams.begin(), FLoadingStreams.end(), streamNumber) !=
      FLoadingStreams.end()) {
    return nullptr;  // an object stream that would contain itself
  }
  FLoadingStreams.push_back(streamNumber);
  std::unique_ptr<TgtObjectStream> loaded;
  try {
    loaded = DecodeObjectStream(streamNumber);
  } catch (...) {
    // Without this the number would stay listed as loading, and each later load of the stream
    // would return null. Nested loads have removed their own numbers by now, so the last one is
    // this one's.
    FLoadingStreams.pop_back();
    throw;
  }
  FLoadingStreams.pop_back();
  // Streams that turned out damaged and empty are kept too, so they are not decoded again at each
  // request.
  KeepObjectStream(std::move(loaded));
  return FObjectStreams.front().get();
}

// With 100 MiB held, a new stream of 60 MiB makes 160 MiB, over the budget of 128 MiB, so the
// older one goes.
void TgtPDXRef::KeepObjectStream(std::unique_ptr<TgtObjectStream> objects) {
  FObjectStreamBytes += objects->FDataSize;
  FObjectStreams.push_front(std::move(objects));
  // The newest stays whatever its size; older ones go while over budget.
  while (FObjectStreams.size() > 1 && FObjectStreamBytes > kObjectStreamCacheBytes) {
    FObjectStreamBytes -= FObjectStreams.back()->FDataSize;
    FObjectStreams.pop_back();
  }
}

// Never returns null. Damage gives a stream without objects, because FObjNumbers and FRanges are
// filled only after the whole header has passed its checks.
std::unique_ptr<TgtObjectStream> TgtPDXRef::DecodeObjectStream(std::uint32_t streamNumber) {
  auto loaded = std::make_unique<TgtObjectStream>();
  loaded->FObjStrNum = streamNumber;
  auto object = Fetch(streamNumber);
  const auto* stream = As<TgtPDStream>(object.get());
  const TgtPDDictionary* dict = stream ? stream->GetDict() : nullptr;
  const std::int64_t count = dict ? dict->LookUpInteger("N", -1) : -1;
  const std::int64_t first = dict ? dict->LookUpInteger("First", -1) : -1;
  // Also covers an object that is no stream: both values are then -1, so stream is not null below.
  if (count <= 0 || first < 0) return loaded;
  auto data = std::make_shared<TgtMemoryStream>(stream->GetDecodedData(MaxDecodedSize()));
  const auto dataSize = static_cast<std::int64_t>(data->Data().size());
  if (first > dataSize) return loaded;
  // Each header pair takes at least four bytes; a larger N is damage.
  const std::int64_t limit = std::min<std::int64_t>(count, first / 4 + 1);
  TgtPDParser header(FParentDoc, nullptr, false,
                     std::make_unique<TgtPDLexer>(data->MakeSubStream(0, first, true)));
  std::vector<std::uint32_t> numbers;
  std::vector<std::int64_t> offsets;
  // A First of 7 allows 7 / 4 + 1 = 2 pairs, which fits the header "1 0 2 5": the last pair needs
  // no space after it, hence the added 1.
  for (std::int64_t i = 0; i < limit; ++i) {
    auto objNumber = header.GetObject();
    auto offset = header.GetObject();
    const std::int64_t n = IntegerValue(*objNumber);
    const std::int64_t off = IntegerValue(*offset);
    // A missing or non-integer token reads as -1 and is caught here. Offsets may repeat but not
    // fall, since each object ends where the next one starts.
    if (n < 0 || n > 0xFFFFFFFF || off < 0 || off > dataSize ||
        (!offsets.empty() && off < offsets.back())) {
      return loaded;  // a damaged header: the stream holds no objects
    }
    numbers.push_back(static_cast<std::uint32_t>(n));
    offsets.push_back(off);
  }
  loaded->FObjNumbers = std::move(numbers);
  // With First 20, offsets 0 and 15 and 60 bytes of data, the ranges are 20 with length 15 and 35
  // with length 25. Positions past the end are cut to the data size, which leaves an empty range.
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const std::int64_t start = std::min(dataSize, first + offsets[i]);
    const std::int64_t end =
        i + 1 < offsets.size() ? std::min(dataSize, first + offsets[i + 1]) : dataSize;
    loaded->FRanges.emplace_back(start, std::max<std::int64_t>(0, end - start));
  }
  loaded->FDataSize = static_cast<std::size_t>(dataSize);
  loaded->FData = std::move(data);
  return loaded;
}

}  // namespace rotulix::pdf
