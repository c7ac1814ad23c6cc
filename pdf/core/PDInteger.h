#pragma once

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

class TgtPDInteger : public TgtPDBaseObject {
 public:
  explicit TgtPDInteger(std::int32_t value) : FValue(value) {}
  TgtPDInteger(std::int32_t value, std::uint32_t objNumber, std::uint32_t genNumber)
      : TgtPDBaseObject(objNumber, genNumber), FValue(value) {}

  bool IsInteger() const override { return true; }
  std::int32_t GetValue() const { return FValue; }
  void SetValue(std::int32_t value) { FValue = value; }

  std::unique_ptr<TgtPDBaseObject> Clone() const override;
  void Assign(const TgtPDBaseObject& source) override;
  void WriteDirect(std::string& out, TgtPDSaveContext* xref) const override;

 private:
  std::int32_t FValue;
};

}  // namespace rotulix::pdf
