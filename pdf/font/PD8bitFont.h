#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "pdf/font/PDFont.h"

namespace rotulix::pdf {

class TgtBuiltInFont;
class TgtFont;
class TgtFontProcessor;
class TgtStream;

// A simple (8-bit) font resource: made from a TgtFont for new text
// (measured, then written as a TrueType font dictionary with its
// descriptor), or read from a font dictionary of a document.
class TgtPD8bitFont : public TgtPDFont {
 public:
  // A new font for the TgtFont; no PDF object exists until CreateFontDict.
  // The fourteen standard names take the built-in metrics; any other name
  // is read from the installed font (or from the font file the TgtFont
  // carries). Raises ExFontNotAvailable naming the font when it cannot be
  // found or read.
  TgtPD8bitFont(TgtPDBaseDoc* parentDoc, const TgtFont& font, TgtPDElement* parent);
  // The font of an existing font dictionary.
  TgtPD8bitFont(TgtPDBaseDoc* parentDoc, TgtPDFontType fontType, const std::string& name,
                const std::string& tag, TgtPDDictionary* fontDict, TgtPDElement* parent);
  ~TgtPD8bitFont() override;

  // A new object for the same font dictionary (read fonts only).
  std::unique_ptr<TgtPD8bitFont> Clone() const;

  // Writes the descriptor and the font dictionary into the document; does
  // nothing when the font already has a base object.
  void CreateFontDict() override;
  // Embeds the complete font file as the descriptor's "FontFile2".
  void EmbedFontFile(TgtPDDictionary* fdDict, TgtStream& stream);

  // Width and height of 8-bit (Windows-1252) text in points at the size of
  // font.
  double GetWidth(std::string_view text, const TgtFont& font);
  double GetHeight(std::string_view text, const TgtFont& font);
  // The spacing per character that makes the PDF widths of the text add up
  // to its measured width; 0 for empty text or when they already agree.
  double GetPDFCharSpacing(std::string_view text, const TgtFont& font);

  // FWidths entry of a read font (text-space units).
  double GetWidth(int code) const;
  double GetCharWidth(int code) const override { return GetWidth(code); }
  // Glyph name of a code ("" when none).
  const std::string& GetEncoding(int index) const;
  bool IsMacRomanEnc() const { return FUsesMacRomanEnc; }
  bool HasEncoding() const { return FHasEncoding; }
  bool HasDifferences() const { return FHasDifferences; }
  // Flags of a standard font from its published metrics.
  static std::uint32_t GetFontFlag(const std::string& standardName);

  // Widths in 1/1000 em of a font made from a TgtFont, per code.
  const std::array<double, 256>& GetCharWidths() const { return FCharWidths; }
  // Widths in text-space units of a read font, per code.
  const std::array<double, 256>& GetWidths() const { return FWidths; }
  double GetUnderscoreSize() const { return FUnderscoreSize; }
  double GetUnderscorePosition() const { return FUnderscorePosition; }
  double GetStemV() const { return FStemV; }
  int GetFirstCharCode() const { return FFirstCharCode; }
  int GetLastCharCode() const { return FLastCharCode; }
  const std::string& GetFontEncoding() const { return FFontEncoding; }
  TgtFontProcessor* GetFontProcessor() const { return FFontProcObj.get(); }

  void Update() override { FIsChanged = true; }

 private:
  void InitFromStandardFont(int builtInIndex);
  void InitFromProcessor();
  void ReadEncoding(TgtPDDictionary* fontDict, const TgtBuiltInFont* standard);
  void ReadWidths(TgtPDDictionary* fontDict, bool isStandard, const std::string& lookupName);
  void NormaliseSubstituteName();
  // Sum of the standard widths of the text's codes, in points.
  double StandardTextWidth(std::string_view text, int size) const;

  std::array<std::string, 256> FEncoding;
  bool FHasEncoding = false;
  bool FHasDifferences = false;
  bool FUsesMacRomanEnc = false;
  double FStemV = 0;
  double FUnderscorePosition = 0;
  double FUnderscoreSize = 0;
  std::string FFontEncoding;
  // Shared with the thread's other fonts of the same installed face.
  std::shared_ptr<TgtFontProcessor> FFontProcObj;
  std::uint8_t FErrorCode = 0;
  std::array<double, 256> FWidths{};
  std::array<double, 256> FCharWidths{};
  int FFirstCharCode = 0;
  int FLastCharCode = 0;
  bool FIsStandardFont = false;
  TgtPDDictionary* FReadFrom = nullptr;  // the dictionary a read font came from
};

}  // namespace rotulix::pdf
