/*
 * Maps font names to the fourteen standard fonts and serves their metrics. The tables are tied
 * together by position: an index found in BuiltInFonts also selects the metrics and the matching
 * entries of ActualFontNames and SubstituteFontNames, so a reordering must be made in all of them.
 * Alias lookup is a separate step, because MakeBuiltInFont accepts only the exact standard names.
 */
#include "pdf/font/PDBuiltInFontMap.h"

#include <algorithm>

#include "pdf/font/PDAdobeGlyphList.h"
#include "pdf/font/PDEncoding.h"

namespace rotulix::pdf {

const std::array<const char*, 14> BuiltInFonts = {
    "Courier",     "Courier-Bold",   "Courier-BoldOblique",   "Courier-Oblique",
    "Helvetica",   "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
    "Symbol",      "Times-Bold",     "Times-BoldItalic",      "Times-Italic",
    "Times-Roman", "ZapfDingbats"};

// The size is fixed here and in the header, so it must change along with the rows. With fewer rows
// than 49 the remaining entries would hold null pointers, which FindStdFontMapping cannot compare
// with a name. ZapfDingbats has no row.
const std::array<TgtStdFontMapEntry, 49> TgtStdFontMapTable = {{
    {"Arial", "Helvetica"},
    {"Arial,Bold", "Helvetica-Bold"},
    {"Arial,BoldItalic", "Helvetica-BoldOblique"},
    {"Arial,Italic", "Helvetica-Oblique"},
    {"Arial-Bold", "Helvetica-Bold"},
    {"Arial-BoldItalic", "Helvetica-BoldOblique"},
    {"Arial-BoldItalicMT", "Helvetica-BoldOblique"},
    {"Arial-BoldMT", "Helvetica-Bold"},
    {"Arial-Italic", "Helvetica-Oblique"},
    {"Arial-ItalicMT", "Helvetica-Oblique"},
    {"Helvetica-Compressed", "Helvetica"},
    {"ArialMT", "Helvetica"},
    {"CourierNew", "Courier"},
    {"CourierNew,Bold", "Courier-Bold"},
    {"CourierNew,BoldItalic", "Courier-BoldOblique"},
    {"CourierNew,Italic", "Courier-Oblique"},
    {"CourierNew-Bold", "Courier-Bold"},
    {"CourierNew-BoldItalic", "Courier-BoldOblique"},
    {"CourierNew-Italic", "Courier-Oblique"},
    {"CourierNewPS-BoldItalicMT", "Courier-BoldOblique"},
    {"CourierNewPS-BoldMT", "Courier-Bold"},
    {"CourierNewPS-ItalicMT", "Courier-Oblique"},
    {"CourierNewPSMT", "Courier"},
    {"Helvetica,Bold", "Helvetica-Bold"},
    {"Helvetica,BoldItalic", "Helvetica-BoldOblique"},
    {"Helvetica,Italic", "Helvetica-Oblique"},
    {"Helvetica-BoldItalic", "Helvetica-BoldOblique"},
    {"Helvetica-Italic", "Helvetica-Oblique"},
    {"Symbol,Bold", "Symbol"},
    {"Symbol,BoldItalic", "Symbol"},
    {"Symbol,Italic", "Symbol"},
    {"TimesNewRoman", "Times-Roman"},
    {"TimesNewRoman,Bold", "Times-Bold"},
    {"TimesNewRoman,BoldItalic", "Times-BoldItalic"},
    {"TimesNewRoman,Italic", "Times-Italic"},
    {"TimesNewRoman-Bold", "Times-Bold"},
    {"TimesNewRoman-BoldItalic", "Times-BoldItalic"},
    {"TimesNewRoman-Italic", "Times-Italic"},
    {"TimesNewRomanPS", "Times-Roman"},
    {"TimesNewRomanPS-Bold", "Times-Bold"},
    {"TimesNewRomanPS-BoldItalic", "Times-BoldItalic"},
    {"TimesNewRomanPS-BoldItalicMT", "Times-BoldItalic"},
    {"TimesNewRomanPS-BoldMT", "Times-Bold"},
    {"TimesNewRomanPS-Italic", "Times-Italic"},
    {"TimesNewRomanPS-ItalicMT", "Times-Italic"},
    {"TimesNewRomanPSMT", "Times-Roman"},
    {"TimesNewRomanPSMT,Bold", "Times-Bold"},
    {"TimesNewRomanPSMT,BoldItalic", "Times-BoldItalic"},
    {"TimesNewRomanPSMT,Italic", "Times-Italic"},
}};

// A copy of BuiltInFonts, which must stay defined above it so that it is initialised first.
const std::array<const char*, 14> ActualFontNames = BuiltInFonts;

// Paired with BuiltInFonts by index: position 4 sets "Arial" against "Helvetica", and position 13
// sets "ArialUnicodeMS" against "ZapfDingbats".
const std::array<const char*, 14> SubstituteFontNames = {
    "CourierNew",    "CourierNewBold",    "CourierNewBoldItalic",    "CourierNewItalic",
    "Arial",         "ArialBold",         "ArialBoldItalic",         "ArialItalic",
    "Symbol",        "TimesNewRomanBold", "TimesNewRomanBoldItalic", "TimesNewRomanItalic",
    "TimesNewRoman", "ArialUnicodeMS"};

int BuiltInFontIndex(std::string_view name) {
  for (std::size_t i = 0; i < BuiltInFonts.size(); ++i) {
    if (name == BuiltInFonts[i]) return static_cast<int>(i);
  }
  return -1;
}

// A standard name also matches, through the first row that maps to it: "Helvetica" returns the
// "Arial" row. FStandardName is therefore the useful part of the result, while FAlias may differ
// from the name asked for. Row order matters only for such matches, since no alias appears twice.
const TgtStdFontMapEntry* FindStdFontMapping(std::string_view name) {
  for (const auto& entry : TgtStdFontMapTable) {
    if (name == entry.FAlias || name == entry.FStandardName) return &entry;
  }
  return nullptr;
}

// FWidths is a span, so the glyph widths are not copied and the table behind the metrics must
// outlive this object.
TgtBuiltInFont::TgtBuiltInFont(const TgtBuiltInFontMetrics& metrics)
    : FName(metrics.FName),
      FAscent(metrics.FAscent),
      FDescent(metrics.FDescent),
      FBBox{metrics.FBBox[0], metrics.FBBox[1], metrics.FBBox[2], metrics.FBBox[3]},
      FFlags(metrics.FFlags),
      FSize(metrics.FWidths.size()),
      FWidths(metrics.FWidths),
      FEncodingName(metrics.FDefaultEncoding == TgtEncodingType::etStandard ? "StandardEncoding"
                                                                            : "CustomEncoding"),
      FDefaultBaseEnc(EncodingTable(metrics.FDefaultEncoding)) {}

std::unique_ptr<TgtBuiltInFont> TgtBuiltInFont::MakeBuiltInFont(std::string_view fontName) {
  const int index = BuiltInFontIndex(fontName);
  if (index < 0) return nullptr;
  // The index comes from BuiltInFonts, so BuiltInFontMetrics must keep the same order; "Symbol",
  // for example, takes entry 8.
  return std::make_unique<TgtBuiltInFont>(BuiltInFontMetrics[index]);
}

// Returns -1 rather than 0 for a missing glyph, so that callers can tell it from a glyph of zero
// width. The binary search relies on FWidths being sorted by GlyphNameLess.
int TgtBuiltInFont::GetWidth(std::string_view glyphName) const {
  if (glyphName.empty()) return -1;
  const auto it = std::lower_bound(FWidths.begin(), FWidths.end(), glyphName,
                                   [](const TgtGlyphWidth& entry, std::string_view name) {
                                     return GlyphNameLess(entry.FName, name);
                                   });
  // Equality is case-sensitive, so "a" never receives the width of "A" although the two are
  // neighbours in the sort order.
  if (it == FWidths.end() || glyphName != it->FName) return -1;
  return it->FWidth;
}

}  // namespace rotulix::pdf
