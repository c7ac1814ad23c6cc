/*
 * Keeps pixels in one buffer of padded rows and reads, writes and converts them in five depths.
 * Everything finds a pixel through ScanLine, which relies on the row length that SetSize derives
 * from the width and the current format. Depths up to 8 bits go through palette indexes, deeper
 * ones through colour bytes, and each setter ignores the depths it does not serve. Coordinates are
 * not checked here, so callers must stay inside the bitmap.
 */
#include "platform/Bitmap.h"

#include <algorithm>

#include "platform/ImageError.h"

namespace rotulix::platform {

namespace {

// The largest pixel buffer a bitmap may hold (1 GiB): far above any logo,
// and low enough that width × height arithmetic cannot overflow.
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{1} << 30;

// The weights add up to 1000, so the result stays within 0 to 255: white gives 255 and pure red
// 255 * 299 / 1000 = 76.
int Luminance(const TRGBQuad& c) {
  return (c.Red * 299 + c.Green * 587 + c.Blue * 114) / 1000;
}

std::vector<TRGBQuad> GreyPalette(int bits) {
  const int count = 1 << bits;
  std::vector<TRGBQuad> palette(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Spreads the greys evenly from black to white: 4 bits give 16 entries in steps of 17, and 1
    // bit gives just 0 and 255.
    const auto grey = static_cast<std::uint8_t>(i * 255 / (count - 1));
    palette[static_cast<std::size_t>(i)] = {grey, grey, grey, 0};
  }
  return palette;
}

}  // namespace

int BitsPerPixel(TPixelFormat format) {
  switch (format) {
    case TPixelFormat::pf1bit:
      return 1;
    case TPixelFormat::pf4bit:
      return 4;
    case TPixelFormat::pf8bit:
      return 8;
    case TPixelFormat::pf24bit:
      return 24;
    case TPixelFormat::pf32bit:
      return 32;
  }
  return 24;
}

std::size_t BmpRowBytes(std::int64_t width, TPixelFormat format) {
  const std::uint64_t bits = static_cast<std::uint64_t>(width) * BitsPerPixel(format);
  // Rounds up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so
  // 12 bytes.
  return static_cast<std::size_t>((bits + 31) / 32 * 4);
}

TBitmap::TBitmap(int width, int height, TPixelFormat format) : FFormat(format) {
  SetSize(width, height);
}

void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw EImageError("Invalid bitmap size");
  const std::size_t rowBytes = BmpRowBytes(width, FFormat);
  // Both checks run before any field changes, so a refused size leaves the bitmap as it was. The
  // product is taken in 64 bits.
  if (static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(height) > kMaxPixelBytes) {
    throw EImageError("Bitmap too large: " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels");
  }
  FWidth = width;
  FHeight = height;
  FBytesPerLine = rowBytes;
  FPixels.assign(rowBytes * static_cast<std::size_t>(height), 0);
}

std::uint8_t* TBitmap::ScanLine(int row) {
  return FPixels.data() + static_cast<std::size_t>(row) * FBytesPerLine;
}

const std::uint8_t* TBitmap::ScanLine(int row) const {
  return FPixels.data() + static_cast<std::size_t>(row) * FBytesPerLine;
}

void TBitmap::SetPalette(std::vector<TRGBQuad> palette) {
  const int bits = BitsPerPixel(FFormat);
  if (bits > 8) return;
  palette.resize(std::size_t{1} << bits);
  FPalette = std::move(palette);
}

int TBitmap::GetPixelIndex(int x, int y) const {
  const std::uint8_t* line = ScanLine(y);
  switch (FFormat) {
    case TPixelFormat::pf1bit:
      // The leftmost pixel is the top bit: x = 10 reads byte 1 and shifts it right by 5.
      return (line[x >> 3] >> (7 - (x & 7))) & 1;
    case TPixelFormat::pf4bit:
      return (x & 1) ? line[x >> 1] & 0x0F : line[x >> 1] >> 4;
    case TPixelFormat::pf8bit:
      return line[x];
    default:
      return 0;
  }
}

void TBitmap::SetPixelIndex(int x, int y, int index) {
  std::uint8_t* line = ScanLine(y);
  switch (FFormat) {
    case TPixelFormat::pf1bit: {
      const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
      line[x >> 3] =
          static_cast<std::uint8_t>((index & 1) ? line[x >> 3] | mask : line[x >> 3] & ~mask);
      break;
    }
    case TPixelFormat::pf4bit: {
      // Two pixels share a byte, the even x in the high half, so the neighbour's four bits must be
      // masked and kept.
      std::uint8_t& byte = line[x >> 1];
      byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | (index & 0x0F))
                     : static_cast<std::uint8_t>((byte & 0x0F) | ((index & 0x0F) << 4));
      break;
    }
    case TPixelFormat::pf8bit:
      line[x] = static_cast<std::uint8_t>(index);
      break;
    default:
      break;
  }
}

TRGBQuad TBitmap::GetPixel(int x, int y) const {
  const std::uint8_t* line = ScanLine(y);
  switch (FFormat) {
    case TPixelFormat::pf24bit: {
      const std::uint8_t* p = line + static_cast<std::size_t>(x) * 3;
      return {p[0], p[1], p[2], 255};
    }
    case TPixelFormat::pf32bit: {
      const std::uint8_t* p = line + static_cast<std::size_t>(x) * 4;
      return {p[0], p[1], p[2], p[3]};
    }
    default: {
      const auto index = static_cast<std::size_t>(GetPixelIndex(x, y));
      // An index beyond the palette, or any index while no palette is set, reads as black.
      TRGBQuad colour = index < FPalette.size() ? FPalette[index] : TRGBQuad{};
      colour.Alpha = 255;
      return colour;
    }
  }
}

void TBitmap::SetPixel(int x, int y, TRGBQuad colour) {
  std::uint8_t* line = ScanLine(y);
  if (FFormat == TPixelFormat::pf24bit) {
    std::uint8_t* p = line + static_cast<std::size_t>(x) * 3;
    p[0] = colour.Blue;
    p[1] = colour.Green;
    p[2] = colour.Red;
  } else if (FFormat == TPixelFormat::pf32bit) {
    std::uint8_t* p = line + static_cast<std::size_t>(x) * 4;
    p[0] = colour.Blue;
    p[1] = colour.Green;
    p[2] = colour.Red;
    p[3] = colour.Alpha;
  }
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == FFormat) return;
  TBitmap converted(FWidth, FHeight, format);
  const int bits = BitsPerPixel(format);
  if (bits <= 8) converted.SetPalette(GreyPalette(bits));
  // The cap at 8 keeps the shift valid for 32 bits; the value is used only for palette formats.
  const int maxIndex = (1 << std::min(bits, 8)) - 1;
  for (int y = 0; y < FHeight; ++y) {
    for (int x = 0; x < FWidth; ++x) {
      const TRGBQuad colour = GetPixel(x, y);
      if (bits <= 8) {
        // Adding 127 rounds to the nearest index. For 4 bits, luminance 128 gives (128 * 15 + 127)
        // / 255 = 8; for 1 bit, 127 becomes black and 128 white.
        converted.SetPixelIndex(x, y, (Luminance(colour) * maxIndex + 127) / 255);
      } else {
        converted.SetPixel(x, y, colour);
      }
    }
  }
  *this = std::move(converted);
}

}  // namespace rotulix::platform
