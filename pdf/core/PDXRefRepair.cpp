// Rebuilding the cross-reference information of a damaged file by scanning
// it from start to end.
#include <map>
#include <optional>
#include <set>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDParser.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDXRef.h"
#include "pdf/core/StartXref.h"

namespace rotulix::pdf {

namespace {

// What a scan of the whole file finds.
struct ScanFindings {
  std::map<std::uint32_t, TgtPDXRefEntry> objects;  // last definition wins
  std::unique_ptr<TgtPDDictionary> trailer;          // after the last "trailer"
  std::unique_ptr<TgtPDDictionary> newestXRefStream;
  std::vector<std::uint32_t> objectStreams;          // in file order
  std::uint32_t catalog = 0;                         // last Catalog with Pages
  bool hasCatalog = false;
  std::set<std::uint32_t> catalogs;   // every Catalog with Pages
  std::optional<std::uint32_t> info;  // last dictionary that looks like Info
};

bool IsCatalog(const TgtPDBaseObject* object) {
  const auto* dict = As<TgtPDDictionary>(object);
  return dict && dict->IsDict("Catalog") && dict->LookupRefObj("Pages");
}

// A document information dictionary: the usual keys, and none of the types
// of the dictionaries that share some of them.
bool LooksLikeInfo(const TgtPDBaseObject* object) {
  const auto* dict = As<TgtPDDictionary>(object);
  if (!dict || dict->IsDict("Catalog") || dict->IsDict("Page") || dict->IsDict("Pages")) {
    return false;
  }
  if (dict->LookupRefObj("Type") || dict->LookupRefObj("Kids")) return false;
  for (const char* key : {"Title", "Author", "Subject", "Keywords", "Creator", "Producer",
                          "CreationDate", "ModDate"}) {
    if (dict->LookupRefObj(key)) return true;
  }
  return false;
}

ScanFindings ScanObjects(const TgtBaseStreamPtr& file) {
  ScanFindings found;
  TgtPDParser parser(nullptr, nullptr, true,
                     std::make_unique<TgtPDLexer>(file->MakeSubStream(0, 0, false)));
  // The last two tokens when both were integers, with their offsets.
  std::int64_t numbers[2] = {0, 0};
  std::int64_t offsets[2] = {0, 0};
  int integersInARow = 0;
  while (!parser.Current().IsEOF()) {
    if (parser.Current().IsCommand("obj") && integersInARow >= 2 && numbers[0] >= 0 &&
        numbers[0] <= 0xFFFFFFFF && numbers[1] >= 0 && numbers[1] <= 0xFFFFFFFF) {
      const auto number = static_cast<std::uint32_t>(numbers[0]);
      found.objects[number] = {TgtPDXRefEntrytype::xeUnCompressed, offsets[0],
                               static_cast<std::uint32_t>(numbers[1])};
      parser.Shift();
      auto body = parser.GetObject();
      if (const auto* stream = As<TgtPDStream>(body.get()); stream && stream->GetDict()) {
        if (stream->Isof("XRef")) found.newestXRefStream = stream->GetDict()->CloneDict();
        if (stream->Isof("ObjStm")) found.objectStreams.push_back(number);
      } else if (IsCatalog(body.get())) {
        found.catalog = number;
        found.hasCatalog = true;
        found.catalogs.insert(number);
      } else if (LooksLikeInfo(body.get())) {
        found.info = number;
      } else {
        // A redefinition that is no longer a catalog or Info.
        found.catalogs.erase(number);
        if (found.info == number) found.info.reset();
      }
      integersInARow = 0;
      continue;
    }
    if (parser.Current().IsCommand("trailer")) {
      parser.Shift();
      if (parser.Current().IsCommand("<<")) {
        auto body = parser.GetObject();
        if (auto* dict = As<TgtPDDictionary>(body.get())) found.trailer = dict->CloneDict();
      }
      integersInARow = 0;
      continue;
    }
    const std::int64_t offset = parser.CurrentOffset() - 1;
    auto token = parser.GetObject();
    if (const auto* integer = As<TgtPDInteger>(token.get())) {
      numbers[0] = numbers[1];
      offsets[0] = offsets[1];
      numbers[1] = integer->GetValue();
      offsets[1] = offset;
      ++integersInARow;
    } else {
      integersInARow = 0;
    }
  }
  return found;
}

}  // namespace

void TgtPDXRef::RepairFromLastXref() {
  const std::int64_t xref = FindLastXrefKeyword(*FStream);
  if (xref < 0) return;
  std::int64_t ignoredPrev = -1;
  ReadSection(xref, ignoredPrev);
}

bool TgtPDXRef::RepairByScan() {
  if (FScanned) return false;
  Repair();
  return true;
}

void TgtPDXRef::Repair() {
  FRepaired = true;
  RepairFromLastXref();
  if (!FScanned) ScanFile();
  // A scan that found no object rebuilt nothing: the file is not a PDF,
  // which the caller reports, and there is no repair to tell of.
  if (FParentDoc && !FEntries.empty()) {
    FParentDoc->Warn({TgtPDWarning::Kind::kXRefRebuilt, 0, FStartXref,
                      "cross-reference data damaged; rebuilt by scanning the file"});
  }
}

void TgtPDXRef::ScanFile() {
  FScanned = true;
  ScanFindings found = ScanObjects(FStream);
  for (const auto& [number, entry] : found.objects) {
    if (!Grow(static_cast<std::uint64_t>(number) + 1)) continue;
    FEntries[number] = entry;
    FLastObjectNumber = std::max(FLastObjectNumber, number);
  }
  // The scan sees objects by their own numbers.
  FStartObjectNumber = 0;
  // Objects inside the object streams the scan met; an object written out
  // in the open takes precedence, a later object stream over an earlier one.
  FObjectStreams.clear();
  FObjectStreamBytes = 0;
  for (const std::uint32_t streamNumber : found.objectStreams) {
    const TgtObjectStream* objects = nullptr;
    try {
      objects = LoadObjectStream(streamNumber);
    } catch (const ExStreamTooLarge&) {
      continue;  // the other objects are still worth finding
    }
    if (!objects) continue;
    for (std::size_t i = 0; i < objects->FObjNumbers.size(); ++i) {
      const std::uint32_t number = objects->FObjNumbers[i];
      if (found.objects.count(number) || !Grow(static_cast<std::uint64_t>(number) + 1)) continue;
      FEntries[number] = {TgtPDXRefEntrytype::xeCompressed, streamNumber,
                          static_cast<std::uint32_t>(i)};
      FLastObjectNumber = std::max(FLastObjectNumber, number);
      const auto parsed = objects->Parse(i, FParentDoc);
      const TgtPDBaseObject* object = parsed.get();
      if (IsCatalog(object)) {
        if (!found.hasCatalog) found.catalog = number;
        found.hasCatalog = true;
        found.catalogs.insert(number);
      } else if (!found.info && LooksLikeInfo(object)) {
        found.info = number;
      }
    }
  }
  std::unique_ptr<TgtPDDictionary> trailer = std::move(found.trailer);
  if (!trailer) trailer = std::move(found.newestXRefStream);
  if (!trailer && found.hasCatalog) trailer = std::make_unique<TgtPDDictionary>(FParentDoc);
  if (!trailer) return;
  // The trailer's Root must name a catalog the scan saw; a missing,
  // direct or dangling one gives way to the newest catalog with pages.
  const TgtPDBaseObject* root = trailer->LookupRefObj("Root");
  const bool rootFound = root && root->IsIndirectRef() && found.catalogs.count(root->ObjNumber());
  if (!rootFound && found.hasCatalog) {
    trailer->SetKeyValue("Root", std::make_unique<TgtPDIndirectRef>(found.catalog, 0));
  }
  // Title, Author and the rest survive even when no trailer names them.
  const TgtPDBaseObject* info = trailer->LookupRefObj("Info");
  const bool infoFound = info && info->IsIndirectRef() && HasObject(info->ObjNumber());
  if (!infoFound && found.info) {
    trailer->SetKeyValue("Info", std::make_unique<TgtPDIndirectRef>(*found.info, 0));
  }
  // The repaired trailer replaces whatever the damaged chain offered.
  FTrailerDict.reset();
  KeepTrailer(*trailer);
}

}  // namespace rotulix::pdf
