/*
 * Copies, assigns and writes 64-bit integers as plain decimal text, which needs nothing from the
 * save context.
 */
#include "pdf/core/PDInteger.h"

#include "pdf/core/NumberFormat.h"

namespace rotulix::pdf {

std::unique_ptr<TgtPDBaseObject> TgtPDInteger::Clone() const {
  auto copy = std::make_unique<TgtPDInteger>(FValue, FObjNumber, FGenNumber);
  CopyFlagsTo(*copy, false, false);
  return copy;
}

void TgtPDInteger::Assign(const TgtPDBaseObject& source) {
  TgtPDBaseObject::Assign(source);
  // A source of another type leaves the value as it was.
  if (const auto* other = As<TgtPDInteger>(&source)) FValue = other->FValue;
}

void TgtPDInteger::WriteDirect(std::string& out, TgtPDSaveContext*) const {
  out += FormatInteger(FValue);
}

}  // namespace rotulix::pdf
