// The operators of a shaped line, byte for byte: glyph codes of the
// embedded font, TJ adjustments where shaping moved a glyph, a rise for a
// raised mark.
#include "pdf/draw/TextOperators.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace rotulix::pdf
