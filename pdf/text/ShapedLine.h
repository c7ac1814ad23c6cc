#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rotulix::pdf {

class TgtFontChain;

// One glyph of a shaped line, in visual order (left to right as printed).
// Lengths are in ems of the font size.
struct TgtShapedGlyph {
  int face = 0;             // in the chain
  std::uint32_t glyph = 0;  // in that face
  double advance = 0;       // where the next glyph starts, from this one's origin
  double xOffset = 0;       // drawn this far from its origin (marks, kerning)
  double yOffset = 0;
  // The characters the glyph stands for (UTF-32): the whole cluster for
  // the first glyph of a cluster in logical order, empty for the others;
  // cluster is where they start in the line's text.
  std::u32string text;
  std::size_t cluster = 0;
  // Shaped in a right-to-left run: the cluster's glyphs, like the line's,
  // go from its last character to its first.
  bool rightToLeft = false;
};

// A line of text shaped for printing: the characters put in visual order
// by the Unicode bidirectional algorithm (the paragraph reads left to
// right), cut into runs of one face, direction and script, each shaped by
// HarfBuzz as its script requires.
struct TgtShapedLine {
  std::u32string text;  // the line in logical order
  std::vector<TgtShapedGlyph> glyphs;
  bool hasRightToLeft = false;

  // Width in ems (the sum of the advances).
  double Width() const;
};

// Whether c is a combining mark (Unicode categories Mn, Mc, Me): it is
// drawn with the character before it and never parted from it.
bool IsCombiningMark(char32_t c);

// Shapes text with the chain's faces. Characters no face has are drawn as
// the primary face's missing glyph: callers check TgtFontChain::Missing first.
TgtShapedLine ShapeLine(TgtFontChain& chain, std::u32string_view text);

}  // namespace rotulix::pdf
