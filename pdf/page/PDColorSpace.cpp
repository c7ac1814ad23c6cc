/*
 * Tells which family a colour space belongs to by looking at the shape of its object, a bare name
 * or an array led by one.
 */
#include "pdf/page/PDColorSpace.h"

#include "pdf/core/PDArray.h"
#include "pdf/core/PDName.h"

namespace rotulix::pdf {

TgtPDColorSpace::TgtPDColorSpace(TgtPDBaseObject* colorSpace, TgtPDBaseDoc* parentDoc,
                                 TgtPDElement* parentElement, std::string tag)
    : TgtPDElement(colorSpace, parentDoc, parentElement), FTag(std::move(tag)) {}

std::string TgtPDColorSpace::GetFamily() const {
  if (const auto* name = As<TgtPDName>(FBaseObject)) return name->GetValue();
  if (const auto* array = As<TgtPDArray>(FBaseObject)) {
    if (array->GetLength() > 0) {
      if (const auto* first = As<TgtPDName>(array->Get(0))) return first->GetValue();
    }
  }
  // Reached for an absent object, an empty array or one not led by a name.
  return {};
}

}  // namespace rotulix::pdf
