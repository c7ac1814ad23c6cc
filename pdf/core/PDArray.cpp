/*
 * Implements the PDF array as a thin wrapper over a shared element list. Wrappers made by Clone
 * see each other's edits, while Assign makes separate copies of the elements. Get follows
 * references through the list's parent document, and GetRefObj returns what is stored. Adding
 * ignores null objects, so the code that walks the list uses its elements without a check.
 */
#include "pdf/core/PDArray.h"

#include "pdf/core/ObjectCopy.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDTokens.h"

namespace rotulix::pdf {

TgtPDArray::TgtPDArray(TgtPDBaseDoc* parentDoc) : FArray(std::make_shared<TgtArray>(parentDoc)) {}

TgtPDArray::TgtPDArray(TgtPDBaseDoc* parentDoc, std::uint32_t objNumber, std::uint32_t genNumber)
    : TgtPDBaseObject(objNumber, genNumber), FArray(std::make_shared<TgtArray>(parentDoc)) {}

// A null list is replaced by an empty one, because the methods use FArray unchecked.
TgtPDArray::TgtPDArray(std::shared_ptr<TgtArray> array)
    : FArray(array ? std::move(array) : std::make_shared<TgtArray>()) {}

TgtPDArray::TgtPDArray(std::shared_ptr<TgtArray> array, std::uint32_t objNumber,
                       std::uint32_t genNumber)
    : TgtPDBaseObject(objNumber, genNumber),
      FArray(array ? std::move(array) : std::make_shared<TgtArray>()) {}

void TgtPDArray::Add(std::unique_ptr<TgtPDBaseObject> object) {
  if (!object) return;
  FArray->FElements.push_back(std::move(object));
  SetIsChanged(true);
}

void TgtPDArray::Insert(std::unique_ptr<TgtPDBaseObject> object, std::size_t index) {
  auto& elements = FArray->FElements;
  // An index equal to the size is allowed and appends.
  if (!object || index > elements.size()) return;
  elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
  SetIsChanged(true);
}

void TgtPDArray::Remove(std::size_t index) {
  auto& elements = FArray->FElements;
  if (index >= elements.size()) return;
  // The array owns its elements, so erasing destroys the object, and pointers to it obtained from
  // GetRefObj become invalid.
  elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(index));
  SetIsChanged(true);
}

void TgtPDArray::SetValue(std::unique_ptr<TgtPDBaseObject> object, std::size_t index) {
  auto& elements = FArray->FElements;
  if (!object || index >= elements.size()) return;
  // The previous element is destroyed here.
  elements[index] = std::move(object);
}

TgtPDBaseObject* TgtPDArray::GetRefObj(std::size_t index) const {
  const auto& elements = FArray->FElements;
  return index < elements.size() ? elements[index].get() : nullptr;
}

TgtPDBaseObject* TgtPDArray::Get(std::size_t index) const {
  return ResolveReference(GetRefObj(index), FArray->FParentDoc);
}

std::unique_ptr<TgtPDBaseObject> TgtPDArray::GetClone(std::size_t index) const {
  const TgtPDBaseObject* object = Get(index);
  // An index out of range or an unresolved reference yields a PDF null object, so the caller has
  // something to use either way.
  return object ? object->Clone() : std::make_unique<TgtPDNull>();
}

std::unique_ptr<TgtPDBaseObject> TgtPDArray::GetRefObjClone(std::size_t index) const {
  const TgtPDBaseObject* object = GetRefObj(index);
  return object ? object->Clone() : std::make_unique<TgtPDNull>();
}

void TgtPDArray::GetIndirectRefs(std::vector<TgtPDIndirectRef*>& refs) const {
  for (const auto& element : FArray->FElements) CollectIndirectRefs(element.get(), refs);
}

std::unique_ptr<TgtPDBaseObject> TgtPDArray::Clone() const {
  // The copy keeps the object and generation numbers and holds the same list, so an element added
  // through one wrapper appears in the other.
  auto copy = std::make_unique<TgtPDArray>(FArray, FObjNumber, FGenNumber);
  CopyFlagsTo(*copy, true, false);
  return copy;
}

void TgtPDArray::Assign(const TgtPDBaseObject& source) {
  TgtPDBaseObject::Assign(source);
  const auto* other = As<TgtPDArray>(&source);
  // Two wrappers may hold the same list, for instance after Clone. Appending to it while looping
  // over it would invalidate the loop's iterators.
  if (!other || other->FArray == FArray) return;
  for (const auto& element : other->FArray->FElements) {
    // Copies are made for this array's document, not the source's. Elements already present stay
    // in front of them.
    FArray->FElements.push_back(CopyObject(*element, FArray->FParentDoc));
  }
}

void TgtPDArray::WriteDirect(std::string& out, TgtPDSaveContext* xref) const {
  // Elements 1 and 2 come out as "[ 1 2 ]", and an empty array as "[ ]".
  out += "[ ";
  for (const auto& element : FArray->FElements) {
    element->WriteDirect(out, xref);
    out.push_back(' ');
  }
  out.push_back(']');
}

}  // namespace rotulix::pdf
