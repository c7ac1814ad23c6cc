#pragma once

#include <array>
#include <string_view>

#include "pdf/font/BuiltInFontData.h"

namespace rotulix::pdf {

// Encoding names a font dictionary may declare, in this order.
enum class TgtPDFFontEncoding {
  StandardEncoding,
  MacRomanEncoding,
  WinAnsiEncoding,
  PDFDocEncoding,
  MacExpertEncoding,
  CustomEncoding
};

extern const std::array<const char*, 6> TgtPDFFontEncodingNames;

const char* EncodingName(TgtPDFFontEncoding encoding);

// The glyph table of a named base encoding ("StandardEncoding",
// "WinAnsiEncoding", "MacRomanEncoding"), or nullptr for any other name.
// "PDFDocEncoding" is only a name a created font may declare; there is no
// glyph table behind it.
const TgtEncodingArray* EncodingTableByName(std::string_view name);

// The glyph table of a built-in encoding kind, or nullptr when there is none.
const TgtEncodingArray* EncodingTable(TgtEncodingType type);

}  // namespace rotulix::pdf
