/*
 * Builds the cross-reference table over the whole file on load, then answers object and trailer
 * lookups from it; before a load, both lookups give nullptr.
 */
#include "pdf/core/PDReader.h"

#include "pdf/bytes/FileStream.h"
#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

void TgtPDReader::LoadFromStream(TgtBaseStreamPtr stream) {
  if (!stream) throw ExInvalidStream();
  // The whole file, whatever window the caller's stream had.
  FStream = stream->MakeSubStream(0, 0, false);
  FXRef = std::make_unique<TgtPDXRef>(FStream, FParentDoc);
  FXRef->GenerateTable();
}

void TgtPDReader::LoadFromFile(const std::filesystem::path& fileName) {
  LoadFromStream(std::make_shared<TgtFileStream>(fileName, TgtFileMode::fmOpenRead));
}

std::unique_ptr<TgtPDBaseObject> TgtPDReader::Fetch(std::uint32_t objNumber) {
  if (!FXRef) return nullptr;
  auto object = FXRef->Fetch(objNumber);
  // A missing object and an error object both come back as nullptr, so callers have one failure to
  // test.
  if (!object || object->IsError()) return nullptr;
  return object;
}

std::unique_ptr<TgtPDDictionary> TgtPDReader::GetTrailer() const {
  if (!FXRef || !FXRef->GetTrailorDict()) return nullptr;
  return FXRef->GetTrailorDict()->CloneDict();
}

}  // namespace rotulix::pdf
