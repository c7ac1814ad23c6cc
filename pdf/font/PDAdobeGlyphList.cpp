/*
 * Translates glyph names to Unicode values and Unicode values to Symbol codes by binary search in
 * sorted tables. The name search uses the same GlyphNameLess that defines the table order, so a
 * change to that comparison means re-sorting the name tables, including the glyph widths that
 * TgtBuiltInFont searches with it.
 */
#include "pdf/font/PDAdobeGlyphList.h"

#include <algorithm>

#include "pdf/font/BuiltInFontData.h"

namespace rotulix::pdf {

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool Upper(char c) {
  return c >= 'A' && c <= 'Z';
}

}  // namespace

bool GlyphNameLess(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (Lower(a[i]) != Lower(b[i])) return Lower(a[i]) < Lower(b[i]);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Reached only by names equal but for case; the first position where the case differs decides,
  // so "aacute" sorts before "Aacute".
  for (std::size_t i = 0; i < common; ++i) {
    if (Upper(a[i]) != Upper(b[i])) return !Upper(a[i]);
  }
  return false;
}

char32_t GetScalarCode(std::string_view glyphName, bool isZapfDingbats) {
  if (isZapfDingbats) {
    // Names the Zapf Dingbats list lacks but fonts use for its check mark and dot.
    if (glyphName == "four") return 0x2714;
    if (glyphName == "l") return 0x25CF;
  }
  const auto list = isZapfDingbats ? ZapfDigBatsList : AdobeGlyphList;
  const auto it = std::lower_bound(list.begin(), list.end(), glyphName,
                                   [](const TgtGlyphUnicode& entry, std::string_view name) {
                                     return GlyphNameLess(entry.FName, name);
                                   });
  // The search stops at the first entry not less than the name, which may be another glyph, so an
  // exact match is still required.
  if (it == list.end() || glyphName != it->FName) return 0;
  return it->FCode;
}

unsigned char GetSymbolCode(char32_t unicode) {
  const auto it = std::lower_bound(
      SymbolCodes.begin(), SymbolCodes.end(), unicode,
      [](const TgtSymbolCode& entry, char32_t value) { return entry.FUnicode < value; });
  if (it == SymbolCodes.end() || it->FUnicode != unicode) return 0;
  return it->FCode;
}

}  // namespace rotulix::pdf
