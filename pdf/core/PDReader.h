#pragma once

#include <filesystem>
#include <memory>

#include "pdf/bytes/Stream.h"
#include "pdf/core/PDXRef.h"

namespace rotulix::pdf {

// Opens a file's cross-reference information and fetches objects from it.
class TgtPDReader {
 public:
  explicit TgtPDReader(TgtPDBaseDoc* parentDoc) : FParentDoc(parentDoc) {}

  void LoadFromStream(TgtBaseStreamPtr stream);
  void LoadFromFile(const std::filesystem::path& fileName);
  // The parsed object, or nullptr when the fetch fails.
  std::unique_ptr<TgtPDBaseObject> Fetch(std::uint32_t objNumber);
  std::unique_ptr<TgtPDDictionary> GetTrailer() const;
  TgtPDXRef* GetXRef() const { return FXRef.get(); }
  const TgtBaseStreamPtr& GetFileStream() const { return FStream; }

 private:
  TgtPDBaseDoc* FParentDoc;
  TgtBaseStreamPtr FStream;
  std::unique_ptr<TgtPDXRef> FXRef;
};

}  // namespace rotulix::pdf
