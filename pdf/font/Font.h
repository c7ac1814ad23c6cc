#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rotulix::pdf {

class TgtStream;
class TgtMemoryStream;

enum TgtFontStyle : std::uint8_t {
  fsBold = 1,
  fsItalic = 2,
  fsUnderline = 4,
  fsStrikeOut = 8,
};
using TgtFontStyles = std::uint8_t;  // a set of TgtFontStyle bits

enum class TgtFontEncoding {
  feWinAnsiEncoding = 0,
  feMacRomanEncoding = 1,
  feMacExpertEncoding = 2,
  feStandardEncoding = 3,
  fePDFDocEncoding = 4
};

// The font description that callers fill in for text they draw or
// measure: family name as the font service knows it, size in points,
// style, colour (0x00BBGGRR), the encoding to declare, and optionally a
// TrueType file (by path or as bytes) to embed.
class TgtFont {
 public:
  TgtFont();
  TgtFont(std::string name, int size, TgtFontStyles style, std::uint32_t color);
  ~TgtFont();
  TgtFont(const TgtFont&) = delete;
  TgtFont& operator=(const TgtFont&) = delete;

  const std::string& GetName() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  int GetSize() const { return FSize; }
  void SetSize(int value) { FSize = value; }
  TgtFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TgtFontStyles value) { FStyle = value; }
  std::uint32_t GetColor() const { return FColor; }
  void SetColor(std::uint32_t value) { FColor = value; }
  TgtFontEncoding GetEncoding() const { return FEncoding; }
  void SetEncoding(TgtFontEncoding value) { FEncoding = value; }
  const std::string& GetFileName() const { return FFileName; }
  void SetFileName(std::string value) { FFileName = std::move(value); }

  // The font's own copy of a font file, rewound; nullptr when none was set.
  TgtMemoryStream* GetStream() const;
  // Copies everything value holds (from its start) into the font's own
  // stream and rewinds it; the caller keeps value.
  void SetStream(TgtStream& value);
  // File name, size and colour at once.
  void SetFont(std::string fontFileName, int size, std::uint32_t color);
  // Takes the stream itself, with size and colour.
  void SetFont(std::unique_ptr<TgtMemoryStream> fontStream, int size, std::uint32_t color);

 private:
  std::string FName = "Arial";
  int FSize = 8;
  TgtFontStyles FStyle = 0;
  std::uint32_t FColor = 0;
  TgtFontEncoding FEncoding = TgtFontEncoding::feWinAnsiEncoding;
  std::unique_ptr<TgtMemoryStream> FStream;
  std::string FFileName;
};

}  // namespace rotulix::pdf
