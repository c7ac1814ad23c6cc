#include "pdf/draw/TextOperators.h"

#include <cmath>

#include "pdf/bytes/HexDigits.h"
#include "pdf/draw/OperatorNumbers.h"
#include "pdf/text/EmbeddedFont.h"
#include "pdf/text/ShapedLine.h"

namespace rotulix::pdf {

namespace {

// Builds the text object glyph by glyph.
class TgtLineWriter {
 public:
  TgtLineWriter(double y, double size) : FY(y), FSize(size) {}

  void Glyph(const TgtShapedGlyph& glyph, double pen, const TgtLineFont& font) {
    const double at = pen + glyph.xOffset * FSize;
    const double rise = glyph.yOffset * FSize;
    if (glyph.face != FFace) {
      CloseArray();
      FOut += "/" + font.tag + " " + OperatorNumber(FSize) + " Tf\n1 0 0 1 " + OperatorNumber(at) +
              " " + OperatorNumber(FY) + " Tm\n";
      FFace = glyph.face;
      FCurrent = at;
    }
    if (std::abs(rise - FRise) > 0.0005) {
      CloseArray();
      FOut += OperatorNumber(rise) + " Ts\n";
      FRise = rise;
    }
    if (!FArrayOpen) {
      FOut += "[";
      FArrayOpen = true;
    }
    if (std::abs(FCurrent - at) > 0.0005) {
      CloseHex();
      FOut += OperatorNumber((FCurrent - at) * 1000 / FSize);
    }
    const std::uint16_t code = font.font->Code(glyph.glyph, glyph.text);
    if (!FHexOpen) {
      FOut += "<";
      FHexOpen = true;
    }
    AppendHex16(FOut, code);
    FCurrent = at + font.font->Width(code) * FSize / 1000;
  }

  std::string Finish() {
    CloseArray();
    return std::move(FOut);
  }

 private:
  void CloseHex() {
    if (FHexOpen) FOut += ">";
    FHexOpen = false;
  }
  void CloseArray() {
    CloseHex();
    if (FArrayOpen) FOut += "]TJ\n";
    FArrayOpen = false;
  }

  double FY;
  double FSize;
  std::string FOut;
  int FFace = -1;
  double FCurrent = 0;  // where the next glyph would go unadjusted
  double FRise = 0;
  bool FArrayOpen = false;
  bool FHexOpen = false;
};

}  // namespace

std::string TextLineOperators(const TgtShapedLine& line, double x, double y, double size,
                              const std::function<TgtLineFont(int face)>& fontOf) {
  if (line.glyphs.empty()) return {};
  TgtLineWriter writer(y, size);
  double pen = x;
  for (const TgtShapedGlyph& glyph : line.glyphs) {
    writer.Glyph(glyph, pen, fontOf(glyph.face));
    pen += glyph.advance * size;
  }
  return "BT\n0 g\n" + writer.Finish() + "ET\n";
}

}  // namespace rotulix::pdf
