// The constant font tables (encodings, glyph lists, standard font metrics,
// name maps) and the Windows-1252 text conversion stamped text goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pdf/core/TextCodec.h"
#include "pdf/font/PDAdobeGlyphList.h"
#include "pdf/font/PDBuiltInFontMap.h"
#include "pdf/font/PDEncoding.h"

namespace rotulix::pdf {
namespace {

// An entry counts as named when its first character is not NUL. The tables hold "" and not a null
// pointer for a code without a glyph, since each entry is dereferenced here.
int NamedEntries(const TgtEncodingArray& table) {
  return static_cast<int>(
      std::count_if(table.begin(), table.end(), [](const char* name) { return *name != 0; }));
}

struct EncodingRow {
  // Label for the test name and the failure message; the lookup itself goes through the encoding
  // pointer. It becomes part of a gtest name, so it must stay free of spaces and punctuation.
  const char* table;
  const TgtEncodingArray* encoding;
  // Used directly as the index into the table, so it must lie in 0 to 255.
  int code;
  const char* glyph;  // "" for no glyph
};

class EncodingRowTest : public ::testing::TestWithParam<EncodingRow> {};

// EXPECT_STREQ compares the text and not the addresses. A row with "" passes on an empty string
// but fails on a null pointer, so it also holds the tables to their convention for codes without a
// glyph.
TEST_P(EncodingRowTest, NamesTheGlyph) {
  const EncodingRow& row = GetParam();
  EXPECT_STREQ((*row.encoding)[row.code], row.glyph) << row.table << " code " << row.code;
}

// The rows sit where the encodings are easily confused. Code 0x27 is quotesingle in WinAnsi but
// quoteright in Standard, and 0xA0 is space in WinAnsi but empty in Standard and Symbol. In
// WinAnsi the codes 0x7F, 0x81, 0x8D and 0x9D all give bullet.
INSTANTIATE_TEST_SUITE_P(
    TellingRows, EncodingRowTest,
    ::testing::Values(EncodingRow{"WinAnsi", &WinAnsiEncoding, 0x7F, "bullet"},
                      EncodingRow{"WinAnsi", &WinAnsiEncoding, 0x80, "Euro"},
                      EncodingRow{"WinAnsi", &WinAnsiEncoding, 0x81, "bullet"},
                      EncodingRow{"WinAnsi", &WinAnsiEncoding, 0x8D, "bullet"},
                      EncodingRow{"WinAnsi", &WinAnsiEncoding, 0x9D, "bullet"},
                      EncodingRow{"WinAnsi", &WinAnsiEncoding, 0xA0, "space"},
                      EncodingRow{"WinAnsi", &WinAnsiEncoding, 0xAD, "hyphen"},
                      EncodingRow{"WinAnsi", &WinAnsiEncoding, 0x27, "quotesingle"},
                      EncodingRow{"WinAnsi", &WinAnsiEncoding, 0x60, "grave"},
                      EncodingRow{"WinAnsi", &WinAnsiEncoding, 0xE3, "atilde"},
                      EncodingRow{"WinAnsi", &WinAnsiEncoding, 0xC7, "Ccedilla"},
                      EncodingRow{"Standard", &StandardEncoding, 0x27, "quoteright"},
                      EncodingRow{"Standard", &StandardEncoding, 0x60, "quoteleft"},
                      EncodingRow{"Standard", &StandardEncoding, 0xE1, "AE"},
                      EncodingRow{"Standard", &StandardEncoding, 0xE9, "Oslash"},
                      EncodingRow{"Standard", &StandardEncoding, 0xA0, ""},
                      EncodingRow{"MacRoman", &MacRomanEncoding, 0x7F, "UL"},
                      EncodingRow{"MacRoman", &MacRomanEncoding, 0x80, "Adieresis"},
                      EncodingRow{"MacRoman", &MacRomanEncoding, 0xBD, "Omega"},
                      EncodingRow{"MacRoman", &MacRomanEncoding, 0xCA, "space"},
                      EncodingRow{"MacRoman", &MacRomanEncoding, 0xDB, "currency"},
                      EncodingRow{"MacRoman", &MacRomanEncoding, 0xF0, "apple"},
                      EncodingRow{"MacRoman", &MacRomanEncoding, 0xFF, "caron"},
                      EncodingRow{"Symbol", &SymbolEncoding, 0x61, "alpha"},
                      EncodingRow{"Symbol", &SymbolEncoding, 0xA0, ""},
                      EncodingRow{"Symbol", &SymbolEncoding, 0xF0, ""},
                      EncodingRow{"ZapfDingbats", &ZapfDingbatsEncoding, 0x21, "a1"},
                      EncodingRow{"ZapfDingbats", &ZapfDingbatsEncoding, 0x80, ""},
                      EncodingRow{"ZapfDingbats", &ZapfDingbatsEncoding, 0x8D, ""}),
    [](const auto& info) {
      // Builds the test name from label and decimal code, so WinAnsi 0x7F runs as WinAnsi_127.
      // gtest needs distinct names within a suite, so a table and code pair may be listed once.
      return std::string(info.param.table) + "_" + std::to_string(info.param.code);
    });

TEST(EncodingTables, NamedEntryCounts) {
  EXPECT_EQ(NamedEntries(StandardEncoding), 149);
  // 224 is 256 codes less the 32 below 0x20. The count alone would not show which codes are named,
  // so the loop below checks each position as well.
  EXPECT_EQ(NamedEntries(WinAnsiEncoding), 224);
  EXPECT_EQ(NamedEntries(MacRomanEncoding), 224);
  EXPECT_EQ(NamedEntries(SymbolEncoding), 188);
  EXPECT_EQ(NamedEntries(ZapfDingbatsEncoding), 188);
  // WinAnsi and MacRoman name every code from 0x20 on and nothing below.
  for (int code = 0; code < 256; ++code) {
    // Both sides are booleans, so the check fails for an empty entry from 0x20 up as well as for a
    // stray name below it.
    EXPECT_EQ(*WinAnsiEncoding[code] != 0, code >= 0x20) << code;
    EXPECT_EQ(*MacRomanEncoding[code] != 0, code >= 0x20) << code;
  }
}

TEST(EncodingTables, NamesAndTablesByName) {
  EXPECT_STREQ(EncodingName(TgtPDFFontEncoding::PDFDocEncoding), "PDFDocEncoding");
  EXPECT_STREQ(EncodingName(TgtPDFFontEncoding::CustomEncoding), "CustomEncoding");
  // Compares addresses: the lookup must hand out the shared table itself, not a copy with equal
  // contents.
  EXPECT_EQ(EncodingTableByName("WinAnsiEncoding"), &WinAnsiEncoding);
  // PDFDocEncoding has a name in EncodingName but no table here, so a caller must be ready for
  // null even with a name that EncodingName returned. The next check shows that the lookup is
  // case-sensitive.
  EXPECT_EQ(EncodingTableByName("PDFDocEncoding"), nullptr);
  EXPECT_EQ(EncodingTableByName("winansiencoding"), nullptr);
}

// The second argument picks the list: true asks the Zapf Dingbats list, false the general one. A
// result of 0 means that the name has no code there, as for the empty name.
TEST(GlyphLists, ScalarCodes) {
  EXPECT_EQ(GetScalarCode("Euro", false), U'\u20AC');
  // A name joined with an underscore is not split into its parts: the answer is 0, not the code of
  // an f.
  EXPECT_EQ(GetScalarCode("f_f", false), 0u);
  EXPECT_EQ(GetScalarCode("a1", true), U'\u2701');
  // The next four names form pairs that differ in case alone. They must get different codes
  // although the search order puts such names side by side.
  EXPECT_EQ(GetScalarCode("a", false), U'a');
  EXPECT_EQ(GetScalarCode("A", false), U'A');
  EXPECT_EQ(GetScalarCode("aacute", false), U'\u00E1');
  EXPECT_EQ(GetScalarCode("Aacute", false), U'\u00C1');
  EXPECT_EQ(GetScalarCode("", false), 0u);
  // The Zapf Dingbats list alone answers for the dingbats.
  EXPECT_EQ(GetScalarCode("a1", false), 0u);
  // Names that look like ordinary letters and digits mean something else in the dingbats list:
  // four is the check mark U+2714 and not the digit, and l is a black circle.
  EXPECT_EQ(GetScalarCode("four", true), U'\u2714');
  EXPECT_EQ(GetScalarCode("l", true), U'\u25CF');
  EXPECT_EQ(GetScalarCode("a206", true), U'\u2770');
}

TEST(GlyphLists, EveryGlyphOfEveryEncodingIsFoundByBinarySearch) {
  // A sort order that differs from the comparison would hide names here.
  for (const auto* table : {&StandardEncoding, &WinAnsiEncoding, &MacRomanEncoding}) {
    for (const char* name : *table) {
      // UL and apple, which MacRoman has at 0x7F and 0xF0, are left out of the check. The names
      // are char pointers, so they are wrapped in string_view to compare text and not addresses.
      if (*name && std::string_view(name) != "UL" && std::string_view(name) != "apple") {
        EXPECT_NE(GetScalarCode(name, false), 0u) << name;
      }
    }
  }
  for (const char* name : ZapfDingbatsEncoding) {
    // The space is skipped for this list, and the empty names of codes without a glyph are skipped
    // as in the loop above.
    if (*name && std::string_view(name) != "space") {
      EXPECT_NE(GetScalarCode(name, true), 0u) << name;
    }
  }
}

// Case breaks the tie between names that are otherwise equal, so a comes before A, yet A still
// comes before aabengali because it is shorter with the same start. A plain byte comparison would
// put A ahead of a and break a binary search over a list sorted this way.
TEST(GlyphLists, OrderIsCaseInsensitiveWithLowercaseFirst) {
  EXPECT_TRUE(GlyphNameLess("a", "A"));
  EXPECT_TRUE(GlyphNameLess("A", "aabengali"));
  EXPECT_TRUE(GlyphNameLess("aacute", "Aacute"));
  // Digits compare as characters and a prefix comes first, which gives a1, a10, a100.
  EXPECT_TRUE(GlyphNameLess("a1", "a10"));
  EXPECT_TRUE(GlyphNameLess("a10", "a100"));
  EXPECT_FALSE(GlyphNameLess("Aacute", "aacute"));
  // A name is not less than itself; sorting and binary search both need this strict order.
  EXPECT_FALSE(GlyphNameLess("a", "a"));
}

// Several Unicode values may share one Symbol code: U+0394 and U+2206 both give 0x44, and the
// no-break space gives the plain space 0x20. The result 0 means no such glyph, so Latin A gives 0
// while Greek Alpha, U+0391, gives 0x41.
TEST(GlyphLists, SymbolCodes) {
  const std::pair<char32_t, unsigned char> rows[] = {
      {0x0020, 0x20}, {0x00A0, 0x20}, {0x03B1, 0x61}, {0x0394, 0x44}, {0x2206, 0x44},
      {0x03A9, 0x57}, {0x2126, 0x57}, {0x03BC, 0x6D}, {0x00B5, 0x6D}, {0x2022, 0xB7},
      {0x00B7, 0xB7}, {0x00AC, 0xD8}, {0x20AC, 0xA0}, {0x2026, 0xBC}, {0x2190, 0xAC},
      {0x21D0, 0xDC}, {0x0391, 0x41}, {0x0041, 0x00}, {0x00E9, 0x00}};
  for (const auto& [unicode, code] : rows) {
    EXPECT_EQ(GetSymbolCode(unicode), code) << std::hex << static_cast<unsigned>(unicode);
  }
}

struct WidthRow {
  const char* font;
  const char* glyph;
  // The expected width, or -1 for a glyph that the font does not have.
  int width;
};

TEST(BuiltInFonts, TellingWidths) {
  // Widths are found by glyph name and not by code: Symbol has a width for apple although
  // SymbolEncoding leaves 0xF0 empty. The name must match exactly, so "A " with a trailing space
  // gives -1.
  const WidthRow rows[] = {{"Helvetica", "space", 278},
                           {"Helvetica", "quotedbl", 355},
                           {"Helvetica", "A", 667},
                           {"Helvetica", "m", 833},
                           {"Helvetica", "W", 944},
                           {"Helvetica", "Euro", 556},
                           {"Times-Roman", "space", 250},
                           {"Times-Roman", "a", 444},
                           {"Times-Roman", "A", 722},
                           {"Symbol", "alpha", 631},
                           {"Symbol", "apple", 790},
                           {"Symbol", "Euro", 750},
                           {"ZapfDingbats", "a1", 974},
                           {"ZapfDingbats", "a89", 390},
                           {"Times-BoldItalic", "Edotaccent", 667},
                           {"Times-BoldItalic", "dotaccent", 333},
                           {"Courier-Bold", "Euro", 600},
                           {"Helvetica", "", -1},
                           {"Helvetica", "alpha", -1},
                           {"Times-Roman", "A ", -1}};
  for (const auto& row : rows) {
    const auto font = TgtBuiltInFont::MakeBuiltInFont(row.font);
    // Stops the test on an unknown font, because the next line dereferences the pointer.
    ASSERT_NE(font, nullptr) << row.font;
    EXPECT_EQ(font->GetWidth(row.glyph), row.width) << row.font << " " << row.glyph;
  }
}

TEST(BuiltInFonts, MetricsOfAllFourteen) {
  struct Row {
    const char* name;
    double ascent, descent, box[4];
    // Number of width entries, compared with FSize. It may exceed the number of encoded glyphs:
    // Symbol has 190 widths but 188 named codes, ZapfDingbats 202 against 188.
    std::size_t widths;
    const char* encodingName;
  };
  const Row rows[] = {
      {"Courier", 629, -157, {-23, -250, 715, 805}, 315, "StandardEncoding"},
      {"Courier-Bold", 629, -157, {-113, -250, 749, 801}, 315, "StandardEncoding"},
      {"Courier-BoldOblique", 629, -157, {-57, -250, 869, 801}, 315, "StandardEncoding"},
      {"Courier-Oblique", 629, -157, {-27, -250, 849, 805}, 315, "StandardEncoding"},
      {"Helvetica", 718, -207, {-166, -225, 1000, 931}, 315, "StandardEncoding"},
      {"Helvetica-Bold", 718, -207, {-170, -228, 1003, 962}, 315, "StandardEncoding"},
      {"Helvetica-BoldOblique", 718, -207, {-174, -228, 1114, 962}, 315, "StandardEncoding"},
      {"Helvetica-Oblique", 718, -207, {-170, -225, 1116, 931}, 315, "StandardEncoding"},
      {"Symbol", 1010, -293, {-180, -293, 1090, 1010}, 190, "CustomEncoding"},
      {"Times-Bold", 683, -217, {-168, -218, 1000, 935}, 315, "StandardEncoding"},
      {"Times-BoldItalic", 683, -217, {-200, -218, 996, 921}, 315, "StandardEncoding"},
      {"Times-Italic", 683, -217, {-169, -217, 1010, 883}, 315, "StandardEncoding"},
      {"Times-Roman", 683, -217, {-168, -218, 1000, 898}, 315, "StandardEncoding"},
      {"ZapfDingbats", 820, -143, {-1, -143, 981, 820}, 202, "CustomEncoding"}};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    // The rows stand in the order of BuiltInFonts, so a reordering of that array fails here. Other
    // arrays are indexed by BuiltInFontIndex, which makes positions matter.
    EXPECT_STREQ(BuiltInFonts[i], row.name);
    const auto font = TgtBuiltInFont::MakeBuiltInFont(row.name);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FAscent, row.ascent) << row.name;
    EXPECT_EQ(font->FDescent, row.descent) << row.name;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(font->FBBox[k], row.box[k]) << row.name << k;
    EXPECT_EQ(font->FSize, row.widths) << row.name;
    EXPECT_EQ(font->FEncodingName, row.encodingName) << row.name;
    // Every glyph of the table is found (the table is sorted as searched).
    for (const auto& entry : font->FWidths) EXPECT_EQ(font->GetWidth(entry.FName), entry.FWidth);
  }
  // The factory takes the exact standard names. It rejects a different case and does not resolve
  // aliases such as Arial; FindStdFontMapping does that.
  EXPECT_EQ(TgtBuiltInFont::MakeBuiltInFont("helvetica"), nullptr);
  EXPECT_EQ(TgtBuiltInFont::MakeBuiltInFont("Arial"), nullptr);
  const auto courier = TgtBuiltInFont::MakeBuiltInFont("Courier");
  // Courier is a fixed-pitch face, so every entry must have the width 600.
  for (const auto& entry : courier->FWidths) EXPECT_EQ(entry.FWidth, 600) << entry.FName;
  EXPECT_EQ(TgtBuiltInFont::MakeBuiltInFont("Symbol")->FDefaultBaseEnc, &SymbolEncoding);
}

TEST(BuiltInFonts, NameMap) {
  EXPECT_EQ(TgtStdFontMapTable.size(), 49u);
  // Alias and the standard font it must lead to. An italic Symbol falls back to the plain one,
  // since the fourteen fonts have no slanted Symbol.
  const std::pair<const char*, const char*> rows[] = {{"Arial,BoldItalic", "Helvetica-BoldOblique"},
                                                      {"TimesNewRomanPSMT", "Times-Roman"},
                                                      {"CourierNewPS-BoldMT", "Courier-Bold"},
                                                      {"Symbol,Italic", "Symbol"}};
  for (const auto& [alias, standard] : rows) {
    const auto* entry = FindStdFontMapping(alias);
    ASSERT_NE(entry, nullptr) << alias;
    EXPECT_STREQ(entry->FStandardName, standard);
  }
  // A standard name matches the first row that names it.
  ASSERT_NE(FindStdFontMapping("Helvetica"), nullptr);
  // The entry found for a standard name carries the alias of its row, so FAlias need not be the
  // name that was asked for.
  EXPECT_STREQ(FindStdFontMapping("Helvetica")->FAlias, "Arial");
  EXPECT_EQ(FindStdFontMapping("Calibri"), nullptr);
  EXPECT_EQ(FindStdFontMapping("arial"), nullptr);
  // SubstituteFontNames is read by the font's built-in index, so both must keep the same order.
  EXPECT_STREQ(SubstituteFontNames[BuiltInFontIndex("ZapfDingbats")], "ArialUnicodeMS");
  EXPECT_STREQ(SubstituteFontNames[BuiltInFontIndex("Times-Roman")], "TimesNewRoman");
}

TEST(Windows1252, FromUtf8) {
  // A character outside Windows-1252 becomes one question mark, not one per byte: the nine bytes
  // of the Greek, CJK and emoji row give three. In the malformed row the literal is split after
  // \xFF because the b would otherwise be read as another hex digit of the escape.
  const std::pair<const char*, std::string> rows[] = {
      {"Aluno: Jo\xC3\xA3o", "Aluno: Jo\xE3o"},
      {"C\xC3\x93PIA DO PROFESSOR", "C\xD3PIA DO PROFESSOR"},
      {"\xE2\x82\xAC 5 \xE2\x80\x93 \xE2\x80\x9Cok\xE2\x80\x9D", "\x80 5 \x96 \x93ok\x94"},
      {"\xCE\xB1\xE4\xB8\xAD\xF0\x9F\x98\x80", "???"},  // Greek, CJK, emoji
      {"a\xFF"
       "b",
       "a?b"},  // malformed UTF-8
      {"\xC5\xA0\xC5\xBD\xC5\xB8", "\x8A\x8E\x9F"},
      {"", ""}};
  for (const auto& [utf8, ansi] : rows) EXPECT_EQ(Utf8ToWindows1252(utf8), ansi) << utf8;
}

TEST(Windows1252, ToUnicode) {
  EXPECT_EQ(Windows1252ToUnicode(0x80), u'\u20AC');
  // 0x81 is unassigned in Windows-1252 and maps to the control character of the same number, not
  // to a replacement character.
  EXPECT_EQ(Windows1252ToUnicode(0x81), u'\u0081');
  EXPECT_EQ(Windows1252ToUnicode(0x9F), u'\u0178');
  EXPECT_EQ(Windows1252ToUnicode(0xE9), u'\u00E9');
  // Every assigned code comes back the same way.
  for (int code = 0; code < 256; ++code) {
    // The loop takes in all 256 values, so NUL and the unassigned codes must survive the round
    // trip too. Building the strings from a count and a character keeps the NUL, which a C string
    // would lose.
    const std::u16string one(1, Windows1252ToUnicode(static_cast<unsigned char>(code)));
    EXPECT_EQ(Utf8ToWindows1252(Utf16ToUtf8(one)), std::string(1, static_cast<char>(code))) << code;
  }
}

}  // namespace
}  // namespace rotulix::pdf
