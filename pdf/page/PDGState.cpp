/*
 * Reads the alpha values and the soft mask of an extended graphics state. Both alpha getters go
 * through ReadAlpha and keep the result, while the mask is looked up on each call.
 */
#include "pdf/page/PDGState.h"

#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDReal.h"

namespace rotulix::pdf {

TgtPDGState::TgtPDGState(TgtPDBaseObject* stateDict, TgtPDBaseDoc* parentDoc,
                         TgtPDElement* parentElement, std::string tag)
    : TgtPDElement(stateDict, parentDoc, parentElement), FTag(std::move(tag)) {}

double TgtPDGState::ReadAlpha(const char* key) const {
  const auto* dict = As<TgtPDDictionary>(FBaseObject);
  const TgtPDBaseObject* value = dict ? dict->LookUp(key) : nullptr;
  if (const auto* real = As<TgtPDReal>(value)) return real->GetValue();
  // Whole numbers are often written without a decimal point, so an integer 1 must count as 1.0.
  if (const auto* integer = As<TgtPDInteger>(value))
    return static_cast<double>(integer->GetValue());
  return -1.0;
}

double TgtPDGState::GetStrokeAlpha() {
  // The flag marks the read as done because the value cannot: -1 is also the kept result for an
  // absent entry.
  if (!FStrokeAlphaRead) {
    FStrokeAlpha = ReadAlpha("CA");
    FStrokeAlphaRead = true;
  }
  return FStrokeAlpha;
}

double TgtPDGState::GetNonStrokeAlpha() {
  if (!FNonStrokeAlphaRead) {
    FNonStrokeAlpha = ReadAlpha("ca");
    FNonStrokeAlphaRead = true;
  }
  return FNonStrokeAlpha;
}

TgtPDDictionary* TgtPDGState::GetSMask() const {
  const auto* dict = As<TgtPDDictionary>(FBaseObject);
  // A name here, such as /None, gives nullptr just like a missing entry.
  return dict ? dict->LookUpAs<TgtPDDictionary>("SMask") : nullptr;
}

}  // namespace rotulix::pdf
