#pragma once

#include <string_view>

namespace rotulix::pdf {

// The order the glyph tables are sorted in: without regard to case first,
// and, for names equal but for case, lowercase before uppercase ("a", "A",
// "aacute", "Aacute"). Glyph names are ASCII.
bool GlyphNameLess(std::string_view a, std::string_view b);

// The Unicode value of a glyph name from the Adobe Glyph List (or, with
// isZapfDingbats, the Zapf Dingbats list); 0 when the name is unknown.
char32_t GetScalarCode(std::string_view glyphName, bool isZapfDingbats);

// The Symbol font's character code for a Unicode value; 0 when Symbol has
// no such character.
unsigned char GetSymbolCode(char32_t unicode);

}  // namespace rotulix::pdf
