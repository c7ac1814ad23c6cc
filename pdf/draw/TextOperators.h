#pragma once

#include <functional>
#include <string>

namespace rotulix::pdf {

class TgtPDEmbeddedFont;
struct TgtShapedLine;

// The font of a face of the line's chain on the page: its resource name
// and its embedding in the document.
struct TgtLineFont {
  std::string tag;
  TgtPDEmbeddedFont* font = nullptr;
};

// The operators that draw a shaped line with its baseline starting at x, y
// (display coordinates) in size points, black: one text object, each
// glyph at the place shaping gave it (TJ adjustments, a rise for raised or
// lowered marks), in visual order as PDF text is stored; the fonts'
// ToUnicode maps let readers give the text back in logical order, every
// glyph of a cluster standing for its share of the cluster's characters
// (GlyphTexts). fontOf gives the font of a face of the line.
std::string TextLineOperators(const TgtShapedLine& line, double x, double y, double size,
                              const std::function<TgtLineFont(int face)>& fontOf);

}  // namespace rotulix::pdf
