/*
 * Holds one true or false value as a PDF object, direct unless it is built with an object number.
 */
#pragma once

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

class TgtPDBoolean : public TgtPDBaseObject {
 public:
  explicit TgtPDBoolean(bool value) : FValue(value) {}
  TgtPDBoolean(bool value, std::uint32_t objNumber, std::uint32_t genNumber)
      : TgtPDBaseObject(objNumber, genNumber), FValue(value) {}

  bool IsBoolean() const override { return true; }
  bool GetValue() const { return FValue; }
  // Does not mark the object changed; a save of changed objects only needs SetIsChanged as well.
  void SetBool(bool value) { FValue = value; }

  std::unique_ptr<TgtPDBaseObject> Clone() const override;
  // Copies only the value, not the numbers.
  void Assign(const TgtPDBaseObject& source) override;
  void WriteDirect(std::string& out, TgtPDSaveContext* xref) const override;

 private:
  bool FValue;
};

}  // namespace rotulix::pdf
