/*
 * Converts bitmaps into the sample data of PDF images, either plain RGB or CCITT-coded black and
 * white. Both functions change the pixel format of a copy, then walk its rows from the top and
 * return the result in a new memory stream.
 */
#include "pdf/page/PDBitmapStream.h"

#include <vector>

#include "pdf/filters/CCITTFaxEncode.h"

namespace rotulix::pdf {

using platform::TBitmap;
using platform::TPixelFormat;

std::shared_ptr<TgtMemoryStream> GetPDFBitmapStream(const TBitmap& bitmap) {
  TBitmap rgb = bitmap;
  rgb.SetPixelFormat(TPixelFormat::pf24bit);
  // Widened before multiplying, so large sizes do not overflow int. A 5 × 2 bitmap gives 15 bytes
  // per row and 30 in all, exactly what the loop writes through out.
  const auto rowBytes = static_cast<std::size_t>(rgb.Width()) * 3;
  std::string data;
  data.resize(rowBytes * static_cast<std::size_t>(rgb.Height()));
  char* out = data.data();
  for (int y = 0; y < rgb.Height(); ++y) {
    const std::uint8_t* line = rgb.ScanLine(y);
    // The bitmap holds blue, green, red; PDF wants red, green, blue.
    for (std::size_t x = 0; x < rowBytes; x += 3) {
      *out++ = static_cast<char>(line[x + 2]);
      *out++ = static_cast<char>(line[x + 1]);
      *out++ = static_cast<char>(line[x]);
    }
  }
  return std::make_shared<TgtMemoryStream>(std::move(data));
}

std::shared_ptr<TgtMemoryStream> GetBitmapAsCCITTStream(const TBitmap& bitmap,
                                                        TgtImageWatermarkOutputFormat format) {
  if (format == iwoBMP) return GetPDFBitmapStream(bitmap);
  TBitmap grey = bitmap;
  grey.SetPixelFormat(TPixelFormat::pf8bit);
  TgtCCITTFaxEncoder encoder(grey.Width(), format == iwoCCITT4 ? -1 : 0);
  // One row buffer, reused for each line, with one byte per pixel: grey 127 becomes 1 (black), 128
  // becomes 0.
  std::vector<std::uint8_t> black(static_cast<std::size_t>(grey.Width()));
  for (int y = 0; y < grey.Height(); ++y) {
    const std::uint8_t* line = grey.ScanLine(y);
    for (int x = 0; x < grey.Width(); ++x) black[static_cast<std::size_t>(x)] = line[x] < 128;
    encoder.EncodeRow(black.data());
  }
  return std::make_shared<TgtMemoryStream>(encoder.Finish());
}

}  // namespace rotulix::pdf
