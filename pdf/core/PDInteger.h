#pragma once

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

// An integer object. Values keep all 64 bits from the file to the writer:
// page boxes and counts beyond 32 bits must not come back as other numbers.
class TgtPDInteger : public TgtPDBaseObject {
 public:
  explicit TgtPDInteger(std::int64_t value) : FValue(value) {}
  TgtPDInteger(std::int64_t value, std::uint32_t objNumber, std::uint32_t genNumber)
      : TgtPDBaseObject(objNumber, genNumber), FValue(value) {}

  bool IsInteger() const override { return true; }
  std::int64_t GetValue() const { return FValue; }
  void SetValue(std::int64_t value) { FValue = value; }

  std::unique_ptr<TgtPDBaseObject> Clone() const override;
  void Assign(const TgtPDBaseObject& source) override;
  void WriteDirect(std::string& out, TgtPDSaveContext* xref) const override;

 private:
  std::int64_t FValue;
};

}  // namespace rotulix::pdf
