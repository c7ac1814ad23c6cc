#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace rotulix::pdf {

// What a font descriptor says of a face, in thousandths of an em.
struct TgtFaceMetrics {
  double ascent = 0;
  double descent = 0;
  double capHeight = 0;
  double bbox[4] = {0, 0, 0, 0};
  double italicAngle = 0;
  bool fixedPitch = false;
  bool serif = false;
};

// One TrueType face (a single font file or one face of a collection),
// opened with HarfBuzz for shaping, measuring and subsetting. Immutable
// once loaded; shaping with it from several threads is safe.
class TgtFontFace {
 public:
  // The face faceIndex of the font file at path, mapped rather than read
  // (shaping and subsetting touch a few of its tables); nullptr when the
  // file is missing, empty or larger than maxBytes, holds no such face, or
  // a face without TrueType outlines ("glyf"), which a CIDFontType2 cannot
  // carry.
  static std::unique_ptr<TgtFontFace> Open(const std::string& path, int faceIndex,
                                           std::size_t maxBytes);
  ~TgtFontFace();
  TgtFontFace(const TgtFontFace&) = delete;
  TgtFontFace& operator=(const TgtFontFace&) = delete;

  // The glyph the face's character map gives codePoint, 0 when none.
  std::uint32_t GlyphOf(char32_t codePoint) const;
  bool Covers(char32_t codePoint) const { return GlyphOf(codePoint) != 0; }
  // The glyph's advance width in font units.
  int Advance(std::uint32_t glyph) const;
  int UnitsPerEm() const { return FUnitsPerEm; }
  std::uint32_t GlyphCount() const { return FGlyphCount; }
  // The PostScript name, reduced to the characters a PDF name may hold
  // without escapes ("Carlito", "NotoSansArabic-Regular").
  const std::string& PostScriptName() const { return FPostScriptName; }
  // Where the face was read from (a file path), for messages.
  const std::string& Origin() const { return FOrigin; }
  TgtFaceMetrics Metrics() const;

  hb_face_t* HbFace() const { return FFace; }
  hb_font_t* HbFont() const { return FFont; }

 private:
  struct TKey {
    explicit TKey() = default;
  };

 public:
  explicit TgtFontFace(TKey) {}

 private:
  std::string FOrigin;
  hb_blob_t* FBlob = nullptr;
  hb_face_t* FFace = nullptr;
  hb_font_t* FFont = nullptr;
  int FUnitsPerEm = 1000;
  std::uint32_t FGlyphCount = 0;
  std::string FPostScriptName;
};

}  // namespace rotulix::pdf
