// The operators of a shaped line, byte for byte: glyph codes of the
// embedded font, TJ adjustments where shaping moved a glyph, a rise for a
// raised mark.
#include "pdf/draw/TextOperators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "pdf/document/PDDocument.h"
#include "pdf/text/EmbeddedFont.h"
#include "pdf/text/FontChain.h"
#include "pdf/text/ShapedLine.h"

namespace rotulix::pdf {
namespace {

TEST(TextOperatorsTest, GlyphsGoWhereShapingPutThem) {
  TgtFontChain fonts("Calibri");
  ASSERT_GT(fonts.FaceCount(), 0u) << "Carlito is installed";
  const TgtFontFace& face = fonts.Face(0);
  TgtPDDocument document;
  document.NewDocument(TgtPDRect(0, 0, 595, 842));
  TgtPDEmbeddedFont font(*document.GetBaseDoc(), face);

  // Advances equal to the font's widths, so that only the offsets move
  // glyphs: the second 0.1 em to the right, the third raised 0.25 em.
  const auto glyph = [&](char32_t c, double xOffset, double yOffset) {
    const std::uint32_t id = face.GlyphOf(c);
    const double width = std::round(face.Advance(id) * 1000000.0 / face.UnitsPerEm()) / 1000;
    return TgtShapedGlyph{0, id, width / 1000, xOffset, yOffset, std::u32string(1, c), 0};
  };
  TgtShapedLine line;
  line.text = U"AVA";
  line.glyphs = {glyph(U'A', 0, 0), glyph(U'V', 0.1, 0), glyph(U'A', 0, 0.25)};
  const std::string operators = TextLineOperators(line, 10, 700, 12, [&](int) {
    return TgtLineFont{"F7", &font};
  });
  EXPECT_EQ(
      operators,
      "BT\n0 g\n/F7 12 Tf\n1 0 0 1 10 700 Tm\n[<0001>-100<0002>]TJ\n3 Ts\n[100<0001>]TJ\nET\n");
  // The same glyph for the same characters keeps its code.
  EXPECT_EQ(font.Code(face.GlyphOf(U'A'), U"A"), 1);
  EXPECT_EQ(font.Code(face.GlyphOf(U'V'), U"V"), 2);
  EXPECT_EQ(TextLineOperators(TgtShapedLine{}, 0, 0, 12, [&](int) { return TgtLineFont{}; }), "");
}

// Clusters of several glyphs and ligatures: the same operators as single
// glyphs, each code standing for its share of the cluster's characters,
// in stored order (reversed for a right-to-left cluster).
TEST(TextOperatorsTest, EveryGlyphOfAClusterStandsForItsShare) {
  TgtFontChain fonts("Calibri");
  ASSERT_GT(fonts.FaceCount(), 0u) << "Carlito is installed";
  const TgtFontFace& face = fonts.Face(0);
  const auto width = [&](char32_t c) {
    return std::round(face.Advance(face.GlyphOf(c)) * 1000000.0 / face.UnitsPerEm()) / 1000000;
  };
  // A glyph of cluster 0 drawing c, standing for text, as wide as the font says.
  const auto glyph = [&](char32_t c, std::u32string text, bool rightToLeft) {
    TgtShapedGlyph shaped{0, face.GlyphOf(c), width(c), 0, 0, std::move(text), 0};
    shaped.rightToLeft = rightToLeft;
    return shaped;
  };
  struct Case {
    const char* name;
    std::vector<TgtShapedGlyph> glyphs;
    std::string operators;
    // What each code stands for: the glyph drawn and its characters.
    std::vector<std::pair<char32_t, std::u32string>> codes;
  };
  TgtShapedGlyph mark = glyph(U'V', U"", false);
  mark.advance = 0;
  mark.xOffset = -width(U'V');
  const Case cases[] = {
      {"two glyphs for two characters, left to right",
       {glyph(U'A', U"AV", false), glyph(U'V', U"", false)},
       "[<00010002>]TJ",
       {{U'A', U"A"}, {U'V', U"V"}}},
      {"three characters on two glyphs: the last takes the rest",
       {glyph(U'A', U"AVL", false), glyph(U'V', U"", false)},
       "[<00010002>]TJ",
       {{U'A', U"A"}, {U'V', U"VL"}}},
      {"a ligature right to left: its characters reversed",
       {glyph(U'A', U"AV", true)},
       "[<0001>]TJ",
       {{U'A', U"VA"}}},
      {"a right-to-left cluster: the text reversed over the glyphs in stored order",
       {glyph(U'V', U"", true), glyph(U'A', U"AVL", true)},
       "[<00010002>]TJ",
       {{U'V', U"L"}, {U'A', U"VA"}}},
      {"a format character goes with the character after it",
       {glyph(U'A', U"A\u200DV", false), glyph(U'V', U"", false)},
       "[<00010002>]TJ",
       {{U'A', U"A"}, {U'V', U"\u200DV"}}},
      {"a surplus zero-width glyph stands for nothing, with a silent code",
       {glyph(U'A', U"A", false), mark},
       // Drawn back over the A by the V's width in Carlito.
       "[<0001>567.383<00AD>]TJ",
       {{U'A', U"A"}, {U'V', U""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TgtPDDocument document;
    document.NewDocument(TgtPDRect(0, 0, 595, 842));
    TgtPDEmbeddedFont font(*document.GetBaseDoc(), face);
    TgtShapedLine line;
    line.glyphs = c.glyphs;
    const std::string operators = TextLineOperators(line, 10, 700, 10, [&](int) {
      return TgtLineFont{"F1", &font};
    });
    EXPECT_EQ(operators, "BT\n0 g\n/F1 10 Tf\n1 0 0 1 10 700 Tm\n" + c.operators + "\nET\n");
    // Asking again for what a code already stands for gives that code back.
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
      const std::uint16_t expected = c.codes[i].second.empty() ? 0x00AD : i + 1;
      EXPECT_EQ(font.Code(face.GlyphOf(c.codes[i].first), c.codes[i].second), expected) << i;
    }
  }
}

}  // namespace
}  // namespace rotulix::pdf
