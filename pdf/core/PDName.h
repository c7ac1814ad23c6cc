#pragma once

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

// Decodes the "#xx" escapes of a name's text as read from a file.
std::string DecodeName(std::string_view text);
// Escapes the bytes of a name that PDF syntax does not allow bare.
std::string EncodeName(std::string_view value);

// A name, stored decoded (no "#" escapes), without its leading slash.
class TgtPDName : public TgtPDBaseObject {
 public:
  explicit TgtPDName(std::string_view text) : FValue(DecodeName(text)) {}
  TgtPDName(std::string_view text, std::uint32_t objNumber, std::uint32_t genNumber)
      : TgtPDBaseObject(objNumber, genNumber), FValue(DecodeName(text)) {}

  bool IsName() const override { return true; }
  // Decodes name the same way and compares case-sensitively.
  bool IsName(std::string_view name) const override;
  const std::string& GetValue() const { return FValue; }
  // Stores the text as given, without decoding.
  void SetName(std::string value) { FValue = std::move(value); }

  std::unique_ptr<TgtPDBaseObject> Clone() const override;
  void Assign(const TgtPDBaseObject& source) override;
  void WriteDirect(std::string& out, TgtPDSaveContext* xref) const override;

 private:
  std::string FValue;
};

}  // namespace rotulix::pdf
