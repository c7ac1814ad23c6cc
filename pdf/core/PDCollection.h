#pragma once

#include <map>
#include <memory>
#include <vector>

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

// The document's live indirect objects, indexed directly by object number.
// Objects stay under the number they were registered with, even when the
// writer renumbers them for output, so references keep resolving while a
// save is under way.
class TgtPDCollection {
 public:
  explicit TgtPDCollection(std::size_t capacity = 0) : FObjects(capacity) {}

  // Stores the object at its object number, growing the table by a quarter
  // (at least by one) until the number fits. Raises ExInvalidObject for no
  // object. Replaces (and frees) an object already held under that number.
  TgtPDBaseObject* Add(std::unique_ptr<TgtPDBaseObject> value);
  // The object held under the number, or nullptr.
  TgtPDBaseObject* GetObject(std::uint32_t objNumber) const;
  // Takes the object out of the table and hands it to the caller.
  std::unique_ptr<TgtPDBaseObject> Remove(std::uint32_t objNumber);
  // One above the highest number the collection can hold without growing.
  std::size_t Capacity() const;

 private:
  // Numbers up to a bound that follows the count of objects held live in
  // the table; the rare number far beyond (a damaged file's) in a map, so
  // that one such object cannot cost a table of millions of slots.
  std::vector<std::unique_ptr<TgtPDBaseObject>> FObjects;
  std::map<std::uint32_t, std::unique_ptr<TgtPDBaseObject>> FFarObjects;
  std::size_t FCount = 0;
};

}  // namespace rotulix::pdf
