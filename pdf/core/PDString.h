#pragma once

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

// Escapes a literal string's bytes for writing between parentheses.
std::string EscapeLiteralString(std::string_view value);
// Decodes hexadecimal text two digits at a time; an odd last digit is
// completed with 0. Non-digits count as 0.
std::string HexToBytes(std::string_view hex);
std::string BytesToHex(std::string_view bytes);

// A string. A hex string keeps its hexadecimal text (the digits between the
// angle brackets) as its value, not the decoded bytes.
class TgtPDString : public TgtPDBaseObject {
 public:
  TgtPDString(std::string value, bool isHex) : FValue(std::move(value)), FIsHex(isHex) {}
  TgtPDString(std::string value, bool isHex, std::uint32_t objNumber, std::uint32_t genNumber)
      : TgtPDBaseObject(objNumber, genNumber), FValue(std::move(value)), FIsHex(isHex) {}
  // A hex string holding UTF-8 text as UTF-16BE with a byte-order mark
  // ("FEFF" and four uppercase digits per code unit).
  static std::unique_ptr<TgtPDString> FromText(std::string_view utf8);

  bool IsString() const override { return true; }
  const std::string& GetString() const { return FValue; }
  // The bytes of the string: decoded for a valid hex string, else as stored.
  // Hex text starting with a UTF-16BE byte-order mark is converted to UTF-8.
  std::string GetHexToString() const;
  // The bytes of the string, whatever its form (hex decoded without any text
  // conversion).
  std::string GetBytes() const;
  void SetString(std::string value) { FValue = std::move(value); }
  // Stores the bytes hex-encoded when this is a hex string, else as given.
  void SetHexToString(std::string_view bytes);
  bool IsHexString() const { return FIsHex; }
  // A hex string whose text holds characters that are not hex digits (they
  // are skipped when its bytes are read).
  bool HoldsNonHexCharacters() const;
  void SetIsHex(bool value) { FIsHex = value; }

  std::unique_ptr<TgtPDBaseObject> Clone() const override;
  void Assign(const TgtPDBaseObject& source) override;
  void WriteDirect(std::string& out, TgtPDSaveContext* xref) const override;

 private:
  std::string FValue;
  bool FIsHex;
};

}  // namespace rotulix::pdf
