/*
 * Wraps the object behind a resource entry in the class that fits its subtype. The factory
 * resolves the entry, reads its dictionary and passes the resolved object to the wrapper, so later
 * dictionary lookups start from the stream or dictionary itself.
 */
#include "pdf/page/PDXObject.h"

#include "pdf/core/ObjectCopy.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDStream.h"
#include "pdf/page/PDForm.h"
#include "pdf/page/PDImage.h"
#include "pdf/page/PDPostScript.h"

namespace rotulix::pdf {

TgtPDXObject::TgtPDXObject(TgtPDBaseObject* xobject, TgtPDBaseDoc* parentDoc,
                           TgtPDElement* resourceObject, std::string tagName,
                           TgtXObjectType subType)
    : TgtPDElement(xobject, parentDoc, resourceObject),
      FTagName(std::move(tagName)),
      FSubType(subType) {}

TgtPDDictionary* TgtPDXObject::GetDict() const {
  if (auto* stream = As<TgtPDStream>(FBaseObject)) return stream->GetDict();
  return As<TgtPDDictionary>(FBaseObject);
}

std::unique_ptr<TgtPDXObject> TgtPDXObject::MakeXObject(TgtPDBaseDoc* parentDoc,
                                                        TgtPDElement* resourceObject,
                                                        const std::string& tag,
                                                        TgtPDBaseObject* xobject,
                                                        bool inAppearanceStream) {
  // Resolving comes first so that the subtype is read from the target and the wrapper holds the
  // target, not the reference.
  TgtPDBaseObject* resolved = ResolveReference(xobject, parentDoc);
  TgtPDDictionary* dict = nullptr;
  if (auto* stream = As<TgtPDStream>(resolved)) {
    dict = stream->GetDict();
  } else {
    dict = As<TgtPDDictionary>(resolved);
  }
  if (!dict) return nullptr;
  const std::string subtype = dict->LookUpName("Subtype");
  if (subtype == "Image") {
    return std::make_unique<TgtPDImage>(resolved, parentDoc, resourceObject, tag);
  }
  // With inAppearanceStream set, a missing subtype gives a form, but an unknown one such as "Foo"
  // still falls through to nullptr.
  if (subtype == "Form" || (subtype.empty() && inAppearanceStream)) {
    return std::make_unique<TgtPDForm>(resolved, parentDoc, resourceObject, tag);
  }
  if (subtype == "PS") {
    return std::make_unique<TgtPDPostScript>(resolved, parentDoc, resourceObject, tag);
  }
  // Callers must be ready for nullptr here as well as for an entry without a dictionary.
  return nullptr;
}

}  // namespace rotulix::pdf
