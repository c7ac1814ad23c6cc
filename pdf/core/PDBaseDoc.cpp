#include "pdf/core/PDBaseDoc.h"

namespace rotulix::pdf {

TgtPDBaseObject* TgtPDBaseDoc::GetObject(std::uint32_t objNumber) {
  if (FCollection) {
    if (TgtPDBaseObject* held = FCollection->GetObject(objNumber)) return held;
  }
  if (objNumber == TgtPDBaseObject::kDirectObject || !FFetching.insert(objNumber).second) {
    return nullptr;
  }
  std::unique_ptr<TgtPDBaseObject> object;
  try {
    object = ReadObject(objNumber);
  } catch (...) {
    FFetching.erase(objNumber);
    throw;
  }
  FFetching.erase(objNumber);
  if (!object || object->IsError() || object->IsEOF()) return nullptr;
  if (object->IsDirect()) object->SetObjNumber(objNumber);
  return AddToCollection(std::move(object));
}

TgtPDBaseObject* TgtPDBaseDoc::AddToCollection(std::unique_ptr<TgtPDBaseObject> value) {
  if (!FCollection) FCollection = std::make_unique<TgtPDCollection>(InitialCollectionCapacity());
  return FCollection->Add(std::move(value));
}

bool TgtPDBaseDoc::IsObjectWritten(std::uint32_t objNumber) const {
  const TgtPDBaseObject* object = FCollection ? FCollection->GetObject(objNumber) : nullptr;
  return object && object->IsWritten();
}

}  // namespace rotulix::pdf
