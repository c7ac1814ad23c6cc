#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "pdf/core/PDBaseObject.h"
#include "pdf/core/PDCollection.h"

namespace rotulix::pdf {

// The document at the file level: owns the indirect objects and resolves
// references to them. Objects not yet in the collection are fetched from the
// file by ReadObject, which the loading document provides.
class TgtPDBaseDoc {
 public:
  TgtPDBaseDoc() = default;
  TgtPDBaseDoc(const TgtPDBaseDoc&) = delete;
  TgtPDBaseDoc& operator=(const TgtPDBaseDoc&) = delete;
  virtual ~TgtPDBaseDoc() = default;

  // The indirect object with this number, fetched on first use; nullptr when
  // it cannot be found. The object belongs to the document.
  TgtPDBaseObject* GetObject(std::uint32_t objNumber);
  // Registers a new or fetched indirect object; returns it.
  TgtPDBaseObject* AddToCollection(std::unique_ptr<TgtPDBaseObject> value);
  bool IsObjectWritten(std::uint32_t objNumber) const;
  TgtPDCollection* GetCollection() const { return FCollection.get(); }

 protected:
  // Parses the object from the file; nullptr (or an error object) when it
  // cannot be read.
  virtual std::unique_ptr<TgtPDBaseObject> ReadObject(std::uint32_t) { return nullptr; }
  // Capacity to give the collection when it is first made.
  virtual std::size_t InitialCollectionCapacity() const { return 0; }

  std::unique_ptr<TgtPDCollection> FCollection;

 private:
  // Numbers being fetched right now; a reference cycle met while parsing
  // (a stream whose Length points back at itself) resolves to nothing.
  std::unordered_set<std::uint32_t> FFetching;
};

}  // namespace rotulix::pdf
