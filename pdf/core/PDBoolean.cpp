/*
 * Copies a boolean and writes it as the PDF keyword true or false.
 */
#include "pdf/core/PDBoolean.h"

namespace rotulix::pdf {

std::unique_ptr<TgtPDBaseObject> TgtPDBoolean::Clone() const {
  auto copy = std::make_unique<TgtPDBoolean>(FValue, FObjNumber, FGenNumber);
  // The copy starts out unchanged and unwritten, whatever the flags of the source.
  CopyFlagsTo(*copy, false, false);
  return copy;
}

void TgtPDBoolean::Assign(const TgtPDBaseObject& source) {
  if (const auto* other = As<TgtPDBoolean>(&source)) FValue = other->FValue;
}

void TgtPDBoolean::WriteDirect(std::string& out, TgtPDSaveContext*) const {
  out += FValue ? "true" : "false";
}

}  // namespace rotulix::pdf
