#pragma once

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

// A reference to an indirect object; the target's numbers are held in this
// object's own number fields.
class TgtPDIndirectRef : public TgtPDBaseObject {
 public:
  TgtPDIndirectRef(std::uint32_t objNumber, std::uint32_t genNumber)
      : TgtPDBaseObject(objNumber, genNumber) {}

  bool IsIndirectRef() const override { return true; }
  std::unique_ptr<TgtPDBaseObject> Clone() const override;
  // References are always written as references, never inline, so
  // SaveToStream writes the direct form even though the number is set.
  std::uint32_t SaveToStream(TgtStream& stream, bool onlyChanged,
                             TgtPDSaveContext* xref) override;
  void WriteDirect(std::string& out, TgtPDSaveContext* xref) const override;
};

}  // namespace rotulix::pdf
