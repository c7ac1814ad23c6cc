#pragma once

#include <array>
#include <span>

namespace rotulix::pdf {

// The constant tables behind the simple fonts. Their contents are generated
// from the published font data by scripts/gen_font_tables.py into
// BuiltInFontData.cpp; the lookups over them live in PDEncoding,
// PDAdobeGlyphList and PDBuiltInFontMap.

enum class TgtEncodingType {
  etMac,
  etMacExpert,
  etWinAnsi,
  etStandard,
  etExpert,
  etSymbol,
  etZapfDingbats
};

// 256 glyph names indexed by character code; "" where a code has no glyph.
using TgtEncodingArray = std::array<const char*, 256>;

struct TgtGlyphUnicode {
  const char* FName;
  char32_t FCode;
};

struct TgtSymbolCode {
  char32_t FUnicode;
  unsigned char FCode;
};

struct TgtGlyphWidth {
  const char* FName;
  int FWidth;  // 1/1000 em
};

struct TgtBuiltInFontMetrics {
  const char* FName;
  double FAscent;
  double FDescent;
  double FBBox[4];                         // llx lly urx ury
  int FFlags;                              // font-descriptor flags
  std::span<const TgtGlyphWidth> FWidths;  // sorted by GlyphNameLess
  TgtEncodingType FDefaultEncoding;
};

extern const TgtEncodingArray StandardEncoding;
extern const TgtEncodingArray WinAnsiEncoding;
extern const TgtEncodingArray MacRomanEncoding;
extern const TgtEncodingArray SymbolEncoding;
extern const TgtEncodingArray ZapfDingbatsEncoding;

// Sorted by GlyphNameLess.
extern const std::span<const TgtGlyphUnicode> AdobeGlyphList;
extern const std::span<const TgtGlyphUnicode> ZapfDigBatsList;
// Sorted by Unicode value.
extern const std::span<const TgtSymbolCode> SymbolCodes;

// In the order of BuiltInFonts.
extern const TgtBuiltInFontMetrics BuiltInFontMetrics[14];

}  // namespace rotulix::pdf
