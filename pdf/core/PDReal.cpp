#include "pdf/core/PDReal.h"

#include "pdf/core/NumberFormat.h"

namespace rotulix::pdf {

std::unique_ptr<TgtPDBaseObject> TgtPDReal::Clone() const {
  auto copy = std::make_unique<TgtPDReal>(FValue, FObjNumber, FGenNumber);
  CopyFlagsTo(*copy, false, false);
  return copy;
}

void TgtPDReal::Assign(const TgtPDBaseObject& source) {
  TgtPDBaseObject::Assign(source);
  if (const auto* other = As<TgtPDReal>(&source)) FValue = other->FValue;
}

void TgtPDReal::WriteDirect(std::string& out, TgtPDSaveContext*) const {
  out += FormatReal(FValue);
}

}  // namespace rotulix::pdf
