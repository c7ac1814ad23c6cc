#include "pdf/font/FontProcessor.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_TYPE1_TABLES_H

#include <cmath>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/TextCodec.h"
#include "platform/FontLookup.h"

namespace rotulix::pdf {

namespace {

// Nearest integer, ties to even (the default rounding mode).
double RoundEven(double value) {
  return std::nearbyint(value);
}

}  // namespace

TgtFontProcessor::TgtFontProcessor(const std::string& familyName, int pointSize, bool bold,
                                   bool italic, std::uint8_t& errorCode) {
  errorCode = Success;
  auto installed = platform::FindInstalledFont(familyName, bold, italic);
  if (!installed) {
    errorCode = NoFontData;
    return;
  }
  FFontStreamArray = std::move(installed->bytes);
  FFaceIndex = installed->faceIndex;
  FFontSize = pointSize;
  errorCode = Open();
}

TgtFontProcessor::TgtFontProcessor(std::string fontBytes, int faceIndex, int pointSize,
                                   std::uint8_t& errorCode)
    : FFontStreamArray(std::move(fontBytes)),
      FFaceIndex(faceIndex),
      FFontSize(std::abs(pointSize)) {
  errorCode = FFontStreamArray.empty() ? std::uint8_t{NoFontData} : Open();
}

TgtFontProcessor::~TgtFontProcessor() {
  // The face goes before the library that owns it. The font bytes are a member, so they are still
  // alive while this body runs.
  if (FFacePtr) FT_Done_Face(FFacePtr);
  if (FlibPtr) FT_Done_FreeType(FlibPtr);
}

std::uint8_t TgtFontProcessor::Open() {
  if (FT_Init_FreeType(&FlibPtr) != 0) {
    FlibPtr = nullptr;
    return LibraryNotReady;
  }
  // FreeType does not copy the bytes of a memory face, so FFontStreamArray must not be changed or
  // moved while FFacePtr is open.
  const auto* bytes = reinterpret_cast<const FT_Byte*>(FFontStreamArray.data());
  const auto size = static_cast<FT_Long>(FFontStreamArray.size());
  // Face -1 only counts the faces of the file.
  FT_Face probe = nullptr;
  if (FT_New_Memory_Face(FlibPtr, bytes, size, -1, &probe) != 0) return FaceNotOpened;
  const FT_Long faceCount = probe->num_faces;
  FT_Done_Face(probe);
  // A collection of three faces accepts indexes 0 to 2.
  if (FFaceIndex < 0 || FFaceIndex >= faceCount) return FaceNotOpened;
  if (FT_New_Memory_Face(FlibPtr, bytes, size, FFaceIndex, &FFacePtr) != 0) {
    FFacePtr = nullptr;
    return FaceNotOpened;
  }
  ReadDetails();
  return Success;
}

void TgtFontProcessor::ReadDetails() {
  FT_Face face = FFacePtr;
  if (const char* ps = FT_Get_Postscript_Name(face)) FpsName = ps;
  if (face->style_name) FstyleName = face->style_name;
  if (face->family_name) FFamilyName = face->family_name;
  FFaceCount = static_cast<int>(face->num_faces);
  if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
    // Font units per 1/1000 em: 2048 units per em give 2.048, and an ascender of 1854 then becomes
    // 905. A face that is not scalable leaves FunitsPerEm at 0, which the later steps test before
    // dividing.
    const double em = face->units_per_EM / 1000.0;
    FunitsPerEm = em;
    FAscent = static_cast<int>(RoundEven(face->ascender / em));
    FDescent = static_cast<int>(RoundEven(face->descender / em));
    FLeading = face->height;
    FMaxWidth = static_cast<int>(RoundEven(face->max_advance_width / em));
    FunderscorePosition = face->underline_position / 64.0;
    FunderscoreSize = face->underline_thickness / 64.0;
    FBBox = TgtPDRect(RoundEven(face->bbox.xMin / em), RoundEven(face->bbox.yMin / em),
                      RoundEven(face->bbox.xMax / em), RoundEven(face->bbox.yMax / em));
  }
  // FreeType selects a Unicode map by itself when it finds one; a face without one would otherwise
  // start with no map selected.
  if (!face->charmap && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
  FGlyphCount = static_cast<int>(face->num_glyphs);

  long box[4];
  // The box is in pixels at 72 dpi, so this is the height of H in points at the processor's size.
  // DecomposeGlyph fills box only when it succeeds, so box is read only behind its result.
  FCapHeight = DecomposeGlyph('H', box) ? static_cast<int>(box[3] - box[1]) : 0;
  if (DecomposeGlyph('1', box) && FunitsPerEm > 0) {
    FStemV = RoundEven(box[2] / FunitsPerEm - box[0] / FunitsPerEm);
  } else if (FunitsPerEm > 0) {
    FStemV = RoundEven(0.15 * face->bbox.xMax / FunitsPerEm);
  }
  ReadFlags();
  ReadGlyphWidths();
}

int TgtFontProcessor::get_CharacterMapCount() const {
  return FFacePtr ? static_cast<int>(FFacePtr->num_charmaps) : 0;
}

unsigned TgtFontProcessor::GlyphForUnicode(char16_t unicode) const {
  FT_Face face = FFacePtr;
  // A face can have several Unicode maps; the first one that knows the character wins. Although
  // the method is const, it changes which map the face has selected, so no caller may rely on the
  // earlier selection.
  for (int i = 0; i < face->num_charmaps; ++i) {
    if (face->charmaps[i]->encoding != FT_ENCODING_UNICODE) continue;
    FT_Set_Charmap(face, face->charmaps[i]);
    if (const FT_UInt glyph = FT_Get_Char_Index(face, unicode)) return glyph;
  }
  return 0;
}

unsigned TgtFontProcessor::GlyphForCode(unsigned char code) const {
  FT_Face face = FFacePtr;
  bool hasUnicodeMap = false;
  for (int i = 0; i < face->num_charmaps; ++i) {
    hasUnicodeMap = hasUnicodeMap || face->charmaps[i]->encoding == FT_ENCODING_UNICODE;
  }
  // With a Unicode map the answer is final: code 0x80 is looked up as U+20AC, and a miss returns 0
  // without trying the other maps.
  if (hasUnicodeMap) return GlyphForUnicode(Windows1252ToUnicode(code));
  for (int i = 0; i < face->num_charmaps; ++i) {
    FT_Set_Charmap(face, face->charmaps[i]);
    if (const FT_UInt glyph = FT_Get_Char_Index(face, code)) return glyph;
    // Symbol fonts map their codes from 0xF000 on.
    if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) {
      // Code 0x41 is asked for a second time as 0xF041.
      if (const FT_UInt glyph = FT_Get_Char_Index(face, 0xF000 + code)) return glyph;
    }
  }
  return 0;
}

bool TgtFontProcessor::SetPointSize() const {
  // FreeType takes sizes in 1/64 point, so 12 points become 768. At 72 dpi one pixel equals one
  // point, which lets the measuring methods return pixel advances as points.
  const FT_F26Dot6 size = static_cast<FT_F26Dot6>(FFontSize) * 64;
  return FT_Set_Char_Size(FFacePtr, size, size, 72, 72) == 0;
}

bool TgtFontProcessor::DecomposeGlyph(unsigned char code, long box[4]) {
  if (!FFacePtr || !SetPointSize()) return false;
  const unsigned glyphIndex = GlyphForCode(code);
  if (glyphIndex == 0 || FT_Load_Glyph(FFacePtr, glyphIndex, FT_LOAD_DEFAULT) != 0) return false;
  // The default load may pick an embedded bitmap for the glyph, and that has no outline to
  // measure.
  if (FFacePtr->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(FFacePtr->glyph, &glyph) != 0) return false;
  FT_BBox cbox;
  // Whole pixels, rounded outward: the minimums down and the maximums up.
  FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &cbox);
  // FT_Get_Glyph made a separate copy, which has to be released here; the box is already taken.
  FT_Done_Glyph(glyph);
  box[0] = cbox.xMin;
  box[1] = cbox.yMin;
  box[2] = cbox.xMax;
  box[3] = cbox.yMax;
  return true;
}

void TgtFontProcessor::ReadFlags() {
  // Font-descriptor flag values.
  constexpr int kFixedPitch = 1, kSerif = 2, kNonsymbolic = 32, kItalic = 64, kForceBold = 262144;
  // The font class is always taken as serif (and so never as symbolic or
  // script): a regular proportional TrueType font gets 34.
  FFlag = kSerif | kNonsymbolic;
  if (FT_IS_FIXED_WIDTH(FFacePtr)) FFlag |= kFixedPitch;
  // Only PostScript faces carry an italic angle and a force-bold setting;
  // every TrueType face has angle 0.
  PS_FontInfoRec info;
  if (FT_Get_PS_Font_Info(FFacePtr, &info) == 0) FItalicAngle = static_cast<int>(info.italic_angle);
  if (FItalicAngle > 0) FFlag |= kItalic;
  PS_PrivateRec priv;
  if (FT_Get_PS_Font_Private(FFacePtr, &priv) == 0 && priv.force_bold) FFlag |= kForceBold;
}

void TgtFontProcessor::ReadGlyphWidths() {
  FFirstCharCode = 32;
  FLastCharCode = 255;
  // All 256 entries exist so that a character code is its own index; 0 to 31 stay 0. The whole
  // table stays 0 when the face has no em scale or no glyph for the space.
  FGlyphWidths.assign(256, 0.0);
  if (FunitsPerEm <= 0 || GlyphForCode(32) == 0) return;
  for (int code = 32; code <= 255; ++code) {
    // A code that no map covers takes glyph 0, the missing-glyph glyph.
    const unsigned glyph = GlyphForCode(static_cast<unsigned char>(code));
    // Unscaled loading gives advances in font units, independent of the point size: 1139 units at
    // 2048 per em become 556.
    if (FT_Load_Glyph(FFacePtr, glyph, FT_LOAD_NO_SCALE) != 0) continue;
    FGlyphWidths[code] = RoundEven(FFacePtr->glyph->metrics.horiAdvance / FunitsPerEm);
  }
}

double TgtFontProcessor::GetTextWidth(std::u16string_view text) {
  if (!FFacePtr || !SetPointSize()) return 0;
  double width = 0;
  for (const char16_t unit : text) {
    // Loading a hinted glyph is the slow part: each unit's advance is
    // loaded once and remembered.
    auto [known, added] = FAdvances.try_emplace(unit, 0.0);
    // A unit without a glyph, or one whose load fails, stays remembered as 0 and is not tried
    // again.
    if (added) {
      const unsigned glyph = GlyphForUnicode(unit);
      if (glyph != 0 && FT_Load_Glyph(FFacePtr, glyph, FT_LOAD_DEFAULT) == 0) {
        // The advance is in 1/64 pixel. Rounding happens per unit, before summing, so the total is
        // a whole number.
        known->second = RoundEven(FFacePtr->glyph->advance.x / 64.0);
      }
    }
    width += known->second;
  }
  return width;
}

double TgtFontProcessor::GetTextHeight(std::string_view text) {
  if (text.empty() || !FFacePtr || !SetPointSize()) return 0;
  const auto code = static_cast<unsigned char>(text[0]);
  auto [known, added] = FHeights.try_emplace(code, 0.0);
  if (added) {
    const unsigned glyph = GlyphForCode(code);
    if (glyph != 0 && FT_Load_Glyph(FFacePtr, glyph, FT_LOAD_DEFAULT) == 0) {
      known->second = RoundEven(FFacePtr->glyph->metrics.vertAdvance / 64.0);
    }
  }
  return known->second;
}

std::shared_ptr<TgtMemoryStream> TgtFontProcessor::GetFontStream() {
  if (FFontStreamArray.empty()) return nullptr;
  // Made on first use and then shared: each call rewinds the same stream, so holders of an earlier
  // pointer see their position move too.
  if (!FFontStream) FFontStream = std::make_shared<TgtMemoryStream>(FFontStreamArray);
  FFontStream->Reset();
  return FFontStream;
}

}  // namespace rotulix::pdf
