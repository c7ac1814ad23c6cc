#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/core/PDRect.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace rotulix::pdf {

class TgtMemoryStream;

// Results of making a font processor (0 is success).
enum ErrorCodes : std::uint8_t {
  Success = 0,
  NoFontData = 24,       // the font service returned no font data
  NoCharMap = 25,        // no character map maps the code to a glyph
  NotOutline = 26,       // the loaded glyph is not an outline
  FaceNotOpened = 27,    // the face cannot be opened or its index is too high
  LibraryNotReady = 33,  // the font library cannot be initialised
};

// What the simple font resources need to know about an installed TrueType
// font: names, font-descriptor values, glyph widths for codes 32..255 and
// text extents at a point size, all read through FreeType from the font
// file's bytes, which the processor keeps so the whole file can be
// embedded.
//
// Character codes are Windows-1252 (the code page of stamped text, which
// WinAnsiEncoding declares): a code is looked up in the face's Unicode map
// as the character it stands for in that code page. Faces without a
// Unicode map are asked for the code itself, map by map.
class TgtFontProcessor {
 public:
  // The installed font of a family and style (the stamping road): the
  // bytes come from the platform's font lookup. errorCode receives the
  // result; on failure the processor has no names and zero metrics.
  TgtFontProcessor(const std::string& familyName, int pointSize, bool bold, bool italic,
                   std::uint8_t& errorCode);
  // A font file's bytes (a single font or a collection, of which face
  // faceIndex is read).
  TgtFontProcessor(std::string fontBytes, int faceIndex, int pointSize, std::uint8_t& errorCode);
  ~TgtFontProcessor();
  TgtFontProcessor(const TgtFontProcessor&) = delete;
  TgtFontProcessor& operator=(const TgtFontProcessor&) = delete;

  const std::string& get_PostscriptName() const { return FpsName; }
  const std::string& get_StyleName() const { return FstyleName; }
  const std::string& get_FamilyName() const { return FFamilyName; }
  int get_Ascent() const { return FAscent; }
  int get_Descent() const { return FDescent; }
  int get_Leading() const { return FLeading; }
  double get_UnderscorePosition() const { return FunderscorePosition; }
  double get_UnderscoreSize() const { return FunderscoreSize; }
  double get_UnitsPerEm() const { return FunitsPerEm; }
  // Left = xMin, Top = yMin, Right = xMax, Bottom = yMax, in 1/1000 em.
  const TgtPDRect& get_GlobalBBox() const { return FBBox; }
  int get_FaceCount() const { return FFaceCount; }
  int get_CharacterMapCount() const;
  int GetCapHeight() const { return FCapHeight; }
  int GetFontSize() const { return FFontSize; }

  // Width in points of UTF-16 text at the point size: the sum of the
  // hinted advances of its code units, each rounded to whole points.
  double GetTextWidth(std::u16string_view text);
  // Height in points of the first byte of the text taken as a character
  // code (its rounded vertical advance); 0 for empty text.
  double GetTextHeight(std::string_view text);

  // The complete font bytes; nullptr when there are none.
  std::shared_ptr<TgtMemoryStream> GetFontStream();
  const std::string& GetFontBytes() const { return FFontStreamArray; }

  int FFlag = 0;
  int FItalicAngle = 0;
  double FStemV = 0;
  int FMaxWidth = 0;
  std::vector<double> FGlyphWidths;  // 1/1000 em per character code
  int FFirstCharCode = 0;
  int FLastCharCode = 0;

 private:
  std::uint8_t Open();
  void ReadDetails();
  // Glyph index for a Windows-1252 code, 0 when no map has it.
  unsigned GlyphForCode(unsigned char code) const;
  unsigned GlyphForUnicode(char16_t unicode) const;
  bool SetPointSize() const;
  // Loads the glyph at the point size and takes its pixel box; false when
  // it is not an outline.
  bool DecomposeGlyph(unsigned char code, long box[4]);
  void ReadFlags();
  void ReadGlyphWidths();

  std::string FFontStreamArray;
  std::shared_ptr<TgtMemoryStream> FFontStream;
  int FFaceIndex = 0;
  int FFontSize = 0;
  std::string FpsName, FstyleName, FFamilyName;
  int FFaceCount = 0;
  int FGlyphCount = 0;
  double FunitsPerEm = 0;
  int FAscent = 0, FDescent = 0, FLeading = 0;
  double FunderscorePosition = 0, FunderscoreSize = 0;
  TgtPDRect FBBox;
  int FCapHeight = 0;
  // Rounded advances at the point size, by UTF-16 code unit, and rounded
  // vertical advances by character code: loaded once each.
  std::unordered_map<char16_t, double> FAdvances;
  std::unordered_map<unsigned char, double> FHeights;
  FT_Library FlibPtr = nullptr;
  FT_Face FFacePtr = nullptr;
};

}  // namespace rotulix::pdf
