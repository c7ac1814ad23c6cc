#pragma once

#include <cstdint>
#include <string>

#include "pdf/facade/CustomWatermarkTemplate.h"
#include "pdf/facade/FontDescription.h"
#include "pdf/font/Font.h"

namespace rotulix::pdf {

// A text stamp. The text is UTF-8 and may hold placeholders
// (ReplacePlaceHolders) and line breaks; it is written in Windows-1252.
class TgtTextWatermarkTemplate : public TgtCustomWatermarkTemplate {
 public:
  // Copies every attribute of font; the template keeps no reference to it.
  void SetFont(const TgtFontDescription& font) { FFont = font; }

  std::string FText;
  TgtFontDescription FFont;
  TgtFontEncoding FFontEncoding = TgtFontEncoding::feWinAnsiEncoding;
  TgtFontEmbedding FEmbedTrueTypeFonts = TgtFontEmbedding::tfeNone;
  std::uint32_t FStrokeColor = 0;
  TgtRenderMode FRenderMode = TgtRenderMode::rmFill;
  TgtWrtMode FWritingMode = TgtWrtMode::wmHorizontal;
  int FStrokeOpacity = 100;  // percent
};

}  // namespace rotulix::pdf
