// Rebuilding the cross-reference information of a damaged file by scanning
// it from start to end.
#include <map>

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
};

bool IsCatalog(const TgtPDBaseObject* object) {
  const auto* dict = As<TgtPDDictionary>(object);
  return dict && dict->IsDict("Catalog") && dict->LookupRefObj("Pages");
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
        numbers[1] >= 0) {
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

void TgtPDXRef::Repair() {
  FRepaired = true;
  RepairFromLastXref();
  if (!FScanned) ScanFile();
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
  for (const std::uint32_t streamNumber : found.objectStreams) {
    const TgtObjectStream* objects = LoadObjectStream(streamNumber);
    if (!objects) continue;
    for (std::size_t i = 0; i < objects->FObjNumbers.size(); ++i) {
      const std::uint32_t number = objects->FObjNumbers[i];
      if (found.objects.count(number) || !Grow(static_cast<std::uint64_t>(number) + 1)) continue;
      FEntries[number] = {TgtPDXRefEntrytype::xeCompressed, streamNumber,
                          static_cast<std::uint32_t>(i)};
      FLastObjectNumber = std::max(FLastObjectNumber, number);
      if (!found.hasCatalog && i < objects->FPDFObjects.size() &&
          IsCatalog(objects->FPDFObjects[i].get())) {
        found.catalog = number;
        found.hasCatalog = true;
      }
    }
  }
  std::unique_ptr<TgtPDDictionary> trailer = std::move(found.trailer);
  if (!trailer) trailer = std::move(found.newestXRefStream);
  if (!trailer && found.hasCatalog) trailer = std::make_unique<TgtPDDictionary>(FParentDoc);
  if (!trailer) return;
  if (!trailer->LookupRefObj("Root") && found.hasCatalog) {
    trailer->Add("Root", std::make_unique<TgtPDIndirectRef>(found.catalog, 0));
  }
  // The repaired trailer replaces whatever the damaged chain offered.
  FTrailerDict.reset();
  KeepTrailer(*trailer);
}

}  // namespace rotulix::pdf
