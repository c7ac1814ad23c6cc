#pragma once

#include <turbojpeg.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Bitmap.h"

namespace rotulix::test {

// A 24-bit picture whose colours change across it, so that swapped
// channels, flipped rows or shifted columns show: red grows to the right,
// green downwards, blue is a fixed value.
inline platform::TBitmap GradientBitmap(int width, int height, std::uint8_t blue = 90) {
  platform::TBitmap bitmap(width, height, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.SetPixel(x, y,
                      {blue, static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1)),
                       static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1)), 255});
    }
  }
  return bitmap;
}

// A 24-bit picture of one colour.
inline platform::TBitmap SolidBitmap(int width, int height, std::uint8_t red, std::uint8_t green,
                                     std::uint8_t blue) {
  platform::TBitmap bitmap(width, height, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, {blue, green, red, 255});
  }
  return bitmap;
}

// A JPEG file of a 24-bit bitmap, made with libjpeg-turbo's compressor.
inline std::string EncodeJpeg(const platform::TBitmap& bitmap, int quality = 95,
                              bool grey = false) {
  std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  if (tjCompress2(handle.get(), bitmap.ScanLine(0), bitmap.Width(),
                  static_cast<int>(bitmap.BytesPerLine()), bitmap.Height(), TJPF_BGR, &jpeg, &size,
                  grey ? TJSAMP_GRAY : TJSAMP_444, quality, 0) != 0) {
    throw std::runtime_error(tjGetErrorStr2(handle.get()));
  }
  std::string bytes(reinterpret_cast<const char*>(jpeg), size);
  tjFree(jpeg);
  return bytes;
}

}  // namespace rotulix::test
