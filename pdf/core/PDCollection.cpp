#include "pdf/core/PDCollection.h"

#include <algorithm>

#include "pdf/core/PDExceptions.h"

namespace rotulix::pdf {

TgtPDBaseObject* TgtPDCollection::Add(std::unique_ptr<TgtPDBaseObject> value) {
  // Real files stay far below this; a larger number is damage, and honouring
  // it would allocate gigabytes for one object.
  constexpr std::uint32_t kMaxObjectNumber = 1u << 24;
  if (!value || value->IsDirect() || value->ObjNumber() >= kMaxObjectNumber) {
    throw ExInvalidObject();
  }
  const std::size_t index = value->ObjNumber();
  if (index >= FObjects.size()) {
    std::size_t capacity = FObjects.size();
    while (capacity <= index) capacity += std::max<std::size_t>(1, capacity / 4);
    FObjects.resize(capacity);
  }
  FObjects[index] = std::move(value);
  return FObjects[index].get();
}

TgtPDBaseObject* TgtPDCollection::GetObject(std::uint32_t objNumber) const {
  return objNumber < FObjects.size() ? FObjects[objNumber].get() : nullptr;
}

std::unique_ptr<TgtPDBaseObject> TgtPDCollection::Remove(std::uint32_t objNumber) {
  if (objNumber >= FObjects.size()) return nullptr;
  return std::move(FObjects[objNumber]);
}

}  // namespace rotulix::pdf
