#include "pdf/core/PDIndirectRef.h"

#include "pdf/core/NumberFormat.h"

namespace rotulix::pdf {

std::unique_ptr<TgtPDBaseObject> TgtPDIndirectRef::Clone() const {
  auto copy = std::make_unique<TgtPDIndirectRef>(FObjNumber, FGenNumber);
  CopyFlagsTo(*copy, true, false);
  return copy;
}

std::uint32_t TgtPDIndirectRef::SaveToStream(TgtStream& stream, bool onlyChanged,
                                             TgtPDSaveContext* xref) {
  if (onlyChanged && !FIsChanged) return 0;
  std::string out;
  WriteDirect(out, xref);
  stream.Write(out);
  return static_cast<std::uint32_t>(out.size());
}

void TgtPDIndirectRef::WriteDirect(std::string& out, TgtPDSaveContext* xref) const {
  // The generation is always written as 0: saved files are renumbered.
  const std::uint32_t number = xref ? xref->OutputNumberOf(FObjNumber) : FObjNumber;
  if (number == 0) {
    out += "null";  // the target is gone; never point at the wrong object
    return;
  }
  out += FormatUnsigned(number);
  out += " 0 R";
}

}  // namespace rotulix::pdf
