#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rotulix::pdf {

class TgtFontFace;
class TgtPDBaseDoc;
class TgtPDDictionary;

// A face embedded in one document as a composite font: a Type0 font with
// the Identity-H encoding over a CIDFontType2 whose TrueType program is a
// subset holding exactly the glyphs the document's text uses, with their
// real widths, a CID-to-glyph map and a ToUnicode map.
//
// Codes are handed out while text is drawn (one per glyph and the
// characters it stands for, so that the ToUnicode map is exact); Finish
// makes the subset and the objects that describe it, and must run before
// the document is saved. The font dictionary exists from the start, so
// pages refer to it at once.
class TgtPDEmbeddedFont {
 public:
  TgtPDEmbeddedFont(TgtPDBaseDoc& document, const TgtFontFace& face);

  // The Type0 font dictionary, an indirect object of the document.
  TgtPDDictionary* FontDict() const { return FFontDict; }
  // The two-byte code that draws glyph and stands for text (UTF-32; empty
  // when the glyph is part of another glyph's characters). ExFontEmbedding
  // past 65535 codes.
  //
  // A glyph that stands for nothing gets no ToUnicode entry, which poppler
  // reads as no character; pdf.js and PDFium read such a code as the
  // character of its number, so it is given a number that is an invisible
  // format character (soft hyphen, zero width space, word joiner...),
  // which pdf.js drops, while such numbers last.
  std::uint16_t Code(std::uint32_t glyph, const std::u32string& text);
  // The advance of a code's glyph in thousandths of an em, as the font's
  // widths array says it.
  double Width(std::uint16_t code) const { return FWidths.at(code); }

  // Subsets the face to the glyphs used so far and writes the font's
  // objects; again after more codes were handed out.
  void Finish();

 private:
  std::string SubsetTag() const;
  std::string SubsetProgram(std::vector<std::uint32_t>& newGlyphs) const;
  void FillDescendant(TgtPDDictionary& descendant, const std::string& baseFont,
                      const std::vector<std::uint32_t>& newGlyphs, const std::string& program);
  std::string ToUnicodeMap() const;

  TgtPDBaseDoc& FDocument;
  const TgtFontFace& FFace;
  TgtPDDictionary* FFontDict = nullptr;
  std::uint16_t NewCode(bool standsForNothing);

  // Code c draws FGlyphs[c] for FTexts[c] when FUsed[c]; code 0 is the
  // missing glyph. Codes kept for glyphs that stand for nothing leave
  // unused codes between.
  std::vector<std::uint32_t> FGlyphs{0};
  std::vector<std::u32string> FTexts{U""};
  std::vector<double> FWidths{0};
  std::vector<bool> FUsed{false};
  std::size_t FCodeCount = 1;
  std::size_t FNextCode = 1;  // no lower code is free but the silent ones
  std::map<std::pair<std::uint32_t, std::u32string>, std::uint16_t> FCodes;
  std::size_t FFinishedCodes = 0;
};

}  // namespace rotulix::pdf
