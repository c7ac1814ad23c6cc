#pragma once

#include <cstdint>
#include <vector>

namespace rotulix::pdf {

class TgtPDDictionary;

// How far the glyphs of one font advance and how far their ink may reach,
// read once from the font dictionary, in units of the font size (an em).
// Where the dictionary does not tell, the answers err on the large side:
// a font without widths advances 1 em per byte.
class TgtTextMetrics {
 public:
  // font may be nullptr (a font resource that did not resolve).
  explicit TgtTextMetrics(const TgtPDDictionary* font);

  // Codes are two bytes (a composite font with an Identity encoding),
  // else one byte each.
  bool TwoByteCodes() const { return FTwoByteCodes; }
  // Glyphs advance downwards (a composite font with a vertical encoding).
  bool Vertical() const { return FVertical; }
  // The advance of the glyph of code, in ems.
  double Width(std::uint32_t code) const;
  // How far below and above the baseline ink may reach, in ems.
  double Descent() const { return FDescent; }
  double Ascent() const { return FAscent; }
  // How far left of its origin, and right of it at least, a glyph's ink
  // may reach, in ems (0 for fonts whose glyphs stay within their advance).
  double LeftReach() const { return FLeftReach; }
  double RightReach() const { return FRightReach; }

 private:
  struct TWidthRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    double width = 0;           // for ranges of one width
    std::size_t listStart = 0;  // else the first width in FListWidths
    bool listed = false;
  };

  void ReadSimpleFont(const TgtPDDictionary& font, double glyphScale);
  void ReadType3Font(const TgtPDDictionary& font);
  void ReadCompositeFont(const TgtPDDictionary& font);
  void ReadCidWidths(const TgtPDDictionary& descendant);

  bool FTwoByteCodes = false;
  bool FVertical = false;
  double FDescent = -0.3;
  double FAscent = 1.1;
  double FLeftReach = 0;
  double FRightReach = 0;
  // Simple fonts: the advance of each byte.
  std::vector<double> FByteWidths;
  // Composite fonts with two-byte codes.
  double FDefaultWidth = 1.0;
  std::vector<TWidthRange> FRanges;  // sorted by first
  std::vector<double> FListWidths;
};

}  // namespace rotulix::pdf
