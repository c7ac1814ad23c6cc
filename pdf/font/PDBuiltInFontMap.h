#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pdf/font/BuiltInFontData.h"

namespace rotulix::pdf {

// The fourteen standard fonts, in this order.
extern const std::array<const char*, 14> BuiltInFonts;

// Common names of the standard fonts: each alias with the standard name it
// stands for, searched in table order.
struct TgtStdFontMapEntry {
  const char* FAlias;
  const char* FStandardName;
};
extern const std::array<TgtStdFontMapEntry, 49> TgtStdFontMapTable;

// Standard names (in the order of BuiltInFonts) and the names of the
// installed fonts that stand in for them, by position.
extern const std::array<const char*, 14> ActualFontNames;
extern const std::array<const char*, 14> SubstituteFontNames;

// Index of name in BuiltInFonts (exact, case-sensitive), or -1.
int BuiltInFontIndex(std::string_view name);
// The first row of TgtStdFontMapTable whose alias or standard name equals
// name, or nullptr.
const TgtStdFontMapEntry* FindStdFontMapping(std::string_view name);

// The metrics of one standard font.
class TgtBuiltInFont {
 public:
  // The metrics for one of the 14 names, or nullptr for any other name.
  static std::unique_ptr<TgtBuiltInFont> MakeBuiltInFont(std::string_view fontName);

  // Width of the glyph in 1/1000 em; -1 when the name is empty or unknown.
  int GetWidth(std::string_view glyphName) const;

  explicit TgtBuiltInFont(const TgtBuiltInFontMetrics& metrics);

  std::string FName;
  double FAscent;
  double FDescent;
  double FBBox[4];  // llx lly urx ury
  int FFlags;
  std::size_t FSize;
  std::span<const TgtGlyphWidth> FWidths;
  std::string FEncodingName;  // "StandardEncoding" or "CustomEncoding"
  const TgtEncodingArray* FDefaultBaseEnc;
};

}  // namespace rotulix::pdf
