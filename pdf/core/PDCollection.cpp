#include "pdf/core/PDCollection.h"

#include <algorithm>

#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

TgtPDBaseObject* TgtPDCollection::Add(std::unique_ptr<TgtPDBaseObject> value) {
  // Real files stay far below this; a larger number is damage, and honouring
  // it would allocate gigabytes for one object.
  constexpr std::uint32_t kMaxObjectNumber = 1u << 24;
  if (!value || value->IsDirect() || value->ObjNumber() >= kMaxObjectNumber) {
    throw ExInvalidObject();
  }
  const std::size_t index = value->ObjNumber();
  constexpr std::size_t kDenseSlack = 1u << 16;
  // With 10 objects held the bound is 4 * 10 + 65536 = 65576, so number 70000 goes to the map
  // unless the table already reaches it.
  if (index >= FObjects.size() && index >= 4 * FCount + kDenseSlack) {
    auto& slot = FFarObjects[value->ObjNumber()];
    if (!slot) ++FCount;
    slot = std::move(value);
    return slot.get();
  }
  if (index >= FObjects.size()) {
    // A table of 100 slots asked for number 130 grows to 125, then 156.
    std::size_t capacity = FObjects.size();
    while (capacity <= index) capacity += std::max<std::size_t>(1, capacity / 4);
    FObjects.resize(capacity);
  }
  if (!FObjects[index]) ++FCount;
  FObjects[index] = std::move(value);
  return FObjects[index].get();
}

TgtPDBaseObject* TgtPDCollection::GetObject(std::uint32_t objNumber) const {
  if (objNumber < FObjects.size()) return FObjects[objNumber].get();
  const auto found = FFarObjects.find(objNumber);
  return found != FFarObjects.end() ? found->second.get() : nullptr;
}

std::size_t TgtPDCollection::Capacity() const {
  if (FFarObjects.empty()) return FObjects.size();
  return std::max<std::size_t>(FObjects.size(), FFarObjects.rbegin()->first + std::size_t{1});
}

std::unique_ptr<TgtPDBaseObject> TgtPDCollection::Remove(std::uint32_t objNumber) {
  std::unique_ptr<TgtPDBaseObject> removed;
  if (objNumber < FObjects.size()) {
    removed = std::move(FObjects[objNumber]);
  } else if (const auto found = FFarObjects.find(objNumber); found != FFarObjects.end()) {
    removed = std::move(found->second);
    FFarObjects.erase(found);
  }
  // An empty slot or unknown number leaves the count alone.
  if (removed) --FCount;
  return removed;
}

}  // namespace rotulix::pdf
