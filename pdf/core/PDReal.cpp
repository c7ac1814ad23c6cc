#include "pdf/core/PDReal.h"

#include <cmath>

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
  const std::string text = FormatReal(FValue);
  out += text;
  // A whole number beyond 64 bits keeps a decimal point, so that readers
  // take it for the real it is and not for an integer they cannot hold.
  if (std::fabs(FValue) >= 9.2e18 && text.find('.') == std::string::npos) out += ".0";
}

}  // namespace rotulix::pdf
