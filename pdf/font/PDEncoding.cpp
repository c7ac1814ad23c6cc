/*
 * Maps encoding names and kinds to the built-in glyph tables, and encoding values to their names.
 */
#include "pdf/font/PDEncoding.h"

namespace rotulix::pdf {

// The order must follow TgtPDFFontEncoding, because EncodingName uses the enum value as an index
// without a range check.
const std::array<const char*, 6> TgtPDFFontEncodingNames = {"StandardEncoding",  "MacRomanEncoding",
                                                            "WinAnsiEncoding",   "PDFDocEncoding",
                                                            "MacExpertEncoding", "CustomEncoding"};

const char* EncodingName(TgtPDFFontEncoding encoding) {
  return TgtPDFFontEncodingNames[static_cast<std::size_t>(encoding)];
}

// The match is exact, including case. The result points to a shared table, which the caller must
// not free.
const TgtEncodingArray* EncodingTableByName(std::string_view name) {
  if (name == "StandardEncoding") return &StandardEncoding;
  if (name == "WinAnsiEncoding") return &WinAnsiEncoding;
  if (name == "MacRomanEncoding") return &MacRomanEncoding;
  return nullptr;
}

const TgtEncodingArray* EncodingTable(TgtEncodingType type) {
  switch (type) {
    case TgtEncodingType::etMac:
      return &MacRomanEncoding;
    case TgtEncodingType::etWinAnsi:
      return &WinAnsiEncoding;
    case TgtEncodingType::etStandard:
      return &StandardEncoding;
    case TgtEncodingType::etSymbol:
      return &SymbolEncoding;
    case TgtEncodingType::etZapfDingbats:
      return &ZapfDingbatsEncoding;
    // These kinds have no table here, so callers must be ready for nullptr.
    case TgtEncodingType::etMacExpert:
    case TgtEncodingType::etExpert:
      return nullptr;
  }
  return nullptr;
}

}  // namespace rotulix::pdf
