#pragma once

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

// A real number. Held as a double: everything written goes through double
// precision anyway.
class TgtPDReal : public TgtPDBaseObject {
 public:
  explicit TgtPDReal(double value) : FValue(value) {}
  TgtPDReal(double value, std::uint32_t objNumber, std::uint32_t genNumber)
      : TgtPDBaseObject(objNumber, genNumber), FValue(value) {}

  bool IsReal() const override { return true; }
  double GetValue() const { return FValue; }
  void SetValue(double value) { FValue = value; }

  std::unique_ptr<TgtPDBaseObject> Clone() const override;
  void Assign(const TgtPDBaseObject& source) override;
  void WriteDirect(std::string& out, TgtPDSaveContext* xref) const override;

 private:
  double FValue;
};

}  // namespace rotulix::pdf
