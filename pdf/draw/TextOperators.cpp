#include "pdf/draw/TextOperators.h"

#include <cmath>
#include <vector>

#include "pdf/bytes/HexDigits.h"
#include "pdf/draw/GlyphTexts.h"
#include "pdf/draw/OperatorNumbers.h"
#include "pdf/text/EmbeddedFont.h"
#include "pdf/text/ShapedLine.h"

namespace rotulix::pdf {

namespace {

// Builds the text object glyph by glyph.
class TgtLineWriter {
 public:
  TgtLineWriter(double y, double size) : FY(y), FSize(size) {}

  // text is what the glyph's code stands for (GlyphTexts).
  void Glyph(const TgtShapedGlyph& glyph, const std::u32string& text, double pen,
             const TgtLineFont& font) {
    const double at = pen + glyph.xOffset * FSize;
    const double rise = glyph.yOffset * FSize;
    const bool mark = !text.empty() && IsCombiningMark(text.front());
    if (glyph.face != FFace) {
      CloseArray();
      FOut += "/" + font.tag + " " + OperatorNumber(FSize) + " Tf\n";
      // A mark drawn from another face, and the letter after it, go on
      // from where the text matrix stands, with no new Tm: pdf.js starts
      // a word at a Tm that follows a mark.
      if (FFace < 0 || !(mark || FAfterMark)) {
        FOut += "1 0 0 1 " + OperatorNumber(at) + " " + OperatorNumber(FY) + " Tm\n";
        FCurrent = at;
      }
      FFace = glyph.face;
    }
    FAfterMark = mark;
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
    const std::uint16_t code = font.font->Code(glyph.glyph, text);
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
  bool FAfterMark = false;  // the glyph before stands for a combining mark
};

}  // namespace

std::string TextLineOperators(const TgtShapedLine& line, double x, double y, double size,
                              const std::function<TgtLineFont(int face)>& fontOf) {
  if (line.glyphs.empty()) return {};
  const std::vector<std::u32string> texts = GlyphTexts(line);
  TgtLineWriter writer(y, size);
  double pen = x;
  for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
    const TgtShapedGlyph& glyph = line.glyphs[i];
    writer.Glyph(glyph, texts[i], pen, fontOf(glyph.face));
    pen += glyph.advance * size;
  }
  return "BT\n0 g\n" + writer.Finish() + "ET\n";
}

}  // namespace rotulix::pdf
