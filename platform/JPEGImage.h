#pragma once

#include <string_view>

#include "platform/Bitmap.h"

namespace rotulix::platform {

// How a JPEG file codes its colours (CMYK files are refused).
enum class TJpegColours { Gray, YCbCr, RGB };

// A JPEG picture decoded with libjpeg-turbo into a 24-bit bitmap. Grey,
// YCbCr and RGB files are read; anything that is not a complete JPEG
// stream of a supported kind raises EImageError with the decoder's reason.
class TJPEGImage {
 public:
  // Largest picture accepted, in pixels: a few bytes of JPEG header may
  // declare up to 65535 × 65535 pixels, so the size is checked before the
  // pixels are allocated. Far above a logo.
  static constexpr long long kMaxPixels = 16LL * 1024 * 1024;

  void LoadFromBytes(std::string_view bytes);

  int Width() const { return FBitmap.Width(); }
  int Height() const { return FBitmap.Height(); }
  // The decoded picture (24 bits per pixel); empty before a load.
  const TBitmap& Bitmap() const { return FBitmap; }
  // How the file codes its colours.
  TJpegColours Colours() const { return FColours; }

 private:
  TBitmap FBitmap;
  TJpegColours FColours{};
};

// The bitmap of a JPEG file's bytes.
TBitmap DecodeJpeg(std::string_view bytes);

// What a JPEG file's header says of its picture.
struct TJpegInfo {
  int width = 0;
  int height = 0;
  TJpegColours colours = TJpegColours::YCbCr;
};

// The size and colours of a JPEG file that DecodeJpeg reads (the data is
// decoded too, so that a damaged picture is refused here for the same
// reasons), for callers that store the file itself.
TJpegInfo CheckJpeg(std::string_view bytes);

}  // namespace rotulix::platform
