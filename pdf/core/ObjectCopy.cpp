/*
 * Resolves, collects and copies PDF objects according to their kind. CollectIndirectRefs and the
 * containers' GetIndirectRefs call each other to walk nested values, and CopyObject and
 * TgtPDArray::Assign do the same to copy them.
 */
#include "pdf/core/ObjectCopy.h"

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDTokens.h"

namespace rotulix::pdf {

TgtPDBaseObject* ResolveReference(TgtPDBaseObject* object, TgtPDBaseDoc* doc) {
  if (!object || !object->IsIndirectRef() || !doc) return object;
  return doc->GetObject(object->ObjNumber());
}

void CollectIndirectRefs(TgtPDBaseObject* object, std::vector<TgtPDIndirectRef*>& refs) {
  if (!object) return;
  if (auto* ref = As<TgtPDIndirectRef>(object)) {
    // The reference is recorded but not followed, so objects that refer to each other in a circle
    // cannot cause endless recursion.
    refs.push_back(ref);
  } else if (const auto* array = As<TgtPDArray>(object)) {
    array->GetIndirectRefs(refs);
  } else if (const auto* dict = As<TgtPDDictionary>(object)) {
    dict->GetIndirectRefs(refs);
  } else if (const auto* stream = As<TgtPDStream>(object)) {
    // Only the dictionary is searched; the stream's data is not looked at.
    if (stream->GetDict()) stream->GetDict()->GetIndirectRefs(refs);
  }
}

std::unique_ptr<TgtPDBaseObject> CopyObject(const TgtPDBaseObject& source,
                                            TgtPDBaseDoc* parentDoc) {
  if (source.IsNull()) return std::make_unique<TgtPDNull>();
  if (const auto* array = As<TgtPDArray>(&source)) {
    auto copy = std::make_unique<TgtPDArray>(parentDoc);
    // Assign appends to the array, so it needs the new, empty one made here. Clone would not do,
    // because it shares the element list with the source.
    copy->Assign(*array);
    return copy;
  }
  if (const auto* dict = As<TgtPDDictionary>(&source)) {
    auto copy = std::make_unique<TgtPDDictionary>(parentDoc);
    copy->Assign(*dict);
    return copy;
  }
  if (const auto* stream = As<TgtPDStream>(&source)) {
    auto copy = std::make_unique<TgtPDStream>(parentDoc);
    copy->Assign(*stream);
    return copy;
  }
  return source.Clone();
}

}  // namespace rotulix::pdf
