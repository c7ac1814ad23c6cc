#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rotulix::platform {

enum class TPixelFormat { pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

// Bits per pixel of a format.
int BitsPerPixel(TPixelFormat format);

// One colour as BMP files store it: blue, green, red, then alpha (or a
// reserved byte in palettes).
struct TRGBQuad {
  std::uint8_t Blue = 0;
  std::uint8_t Green = 0;
  std::uint8_t Red = 0;
  std::uint8_t Alpha = 0;
  bool operator==(const TRGBQuad&) const = default;
};

// A raster picture in memory: width, height, pixel format, a palette for
// the formats of 8 bits or fewer, and the pixels as scan lines, top row
// first. A scan line is laid out as in a BMP file: palette indexes packed
// most significant bits first, or blue-green-red(-alpha) bytes, padded to a
// multiple of four bytes.
class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height, TPixelFormat format);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TPixelFormat PixelFormat() const { return FFormat; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  // New dimensions; the pixels are cleared to zero.
  void SetSize(int width, int height);
  // Converts the pixels to another format. Going to 24 or 32 bits is
  // exact (32 bits gets opaque alpha); going to a palette format maps every
  // pixel to a grey palette of that depth by its luminance.
  void SetPixelFormat(TPixelFormat format);

  std::size_t BytesPerLine() const { return FBytesPerLine; }
  std::uint8_t* ScanLine(int row);
  const std::uint8_t* ScanLine(int row) const;

  const std::vector<TRGBQuad>& Palette() const { return FPalette; }
  // At most 2^bits entries; shorter palettes leave the other indexes black.
  void SetPalette(std::vector<TRGBQuad> palette);

  // Palette index of a pixel (0 for 24- and 32-bit bitmaps).
  int GetPixelIndex(int x, int y) const;
  void SetPixelIndex(int x, int y, int index);
  // The colour of a pixel; alpha is 255 except in 32-bit bitmaps.
  TRGBQuad GetPixel(int x, int y) const;
  // For 24- and 32-bit bitmaps (alpha kept only in 32 bits).
  void SetPixel(int x, int y, TRGBQuad colour);

  // Reads a BMP file (1, 4, 8, 24 or 32 bits, uncompressed or 32-bit
  // bit fields, rows bottom-up or top-down). Raises EImageError for
  // anything else, and for headers that promise more pixels than the data
  // holds, before allocating for them.
  void LoadFromBytes(std::string_view bytes);
  void LoadFromFile(const std::filesystem::path& path);
  // Writes a BMP file in the bitmap's own format, bottom-up unless topDown.
  std::string SaveToBytes(bool topDown = false) const;
  void SaveToFile(const std::filesystem::path& path, bool topDown = false) const;

 private:
  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FFormat = TPixelFormat::pf24bit;
  std::size_t FBytesPerLine = 0;
  std::vector<TRGBQuad> FPalette;
  std::vector<std::uint8_t> FPixels;
};

// Bytes of one padded BMP row of width pixels at this format.
std::size_t BmpRowBytes(std::int64_t width, TPixelFormat format);

}  // namespace rotulix::platform
