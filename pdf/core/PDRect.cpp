/*
 * Mirrors the first four numbers of an array in doubles and writes each later change back to the
 * same index, while a rectangle built from plain doubles has no array and changes only itself.
 */
#include "pdf/core/PDRect.h"

#include <cmath>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDReal.h"

namespace rotulix::pdf {

TgtPDRect::TgtPDRect(TgtPDArray* array) : FBaseObject(array) {
  if (!array || array->GetLength() < 4) return;
  double* fields[] = {&FLeft, &FTop, &FRight, &FBottom};
  for (std::size_t i = 0; i < 4; ++i) {
    const TgtPDBaseObject* element = array->Get(i);
    // Elements before the bad one are already stored: [10 20 null 40] leaves left 10, top 20,
    // right and bottom -1, and the rectangle stays invalid.
    if (!element || !element->IsNumber()) return;
    *fields[i] = element->GetNumber();
  }
  FIsValid = true;
}

TgtPDRect::TgtPDRect(double left, double top, double right, double bottom)
    : FLeft(left), FTop(top), FRight(right), FBottom(bottom), FIsValid(true) {}

void TgtPDRect::SetElement(std::size_t index, double& field, double value) {
  field = value;
  FIsValid = true;
  if (!FBaseObject || index >= FBaseObject->GetLength()) return;
  const TgtPDBaseObject* current = FBaseObject->GetRefObj(index);
  if (current && current->IsReal()) {
    FBaseObject->SetValue(std::make_unique<TgtPDReal>(value), index);
  } else {
    // std::nearbyint rounds halves to even in the default rounding mode.
    FBaseObject->SetValue(std::make_unique<TgtPDInteger>(static_cast<std::int32_t>(std::nearbyint(value))),
                          index);
  }
  FBaseObject->SetIsChanged(true);
}

void TgtPDRect::SetValues(double left, double top, double right, double bottom) {
  SetLeft(left);
  SetTop(top);
  SetRight(right);
  SetBottom(bottom);
}

void TgtPDRect::Assign(const TgtPDRect& other) {
  SetValues(other.FLeft, other.FTop, other.FRight, other.FBottom);
}

// The copy carries no array, so its setters leave the original's array alone.
std::unique_ptr<TgtPDRect> TgtPDRect::Clone() const {
  auto copy = std::make_unique<TgtPDRect>(FLeft, FTop, FRight, FBottom);
  // The four-value constructor marks the copy valid, so the source's own flag is put back.
  copy->FIsValid = FIsValid;
  return copy;
}

}  // namespace rotulix::pdf
