/*
 * Decodes JPEG data into a 24-bit bitmap with TurboJPEG. Loading checks the signature, then the
 * header's size and colour space, and only then allocates and decodes. The picture is decoded into
 * a local bitmap and stored last, so a failure leaves the image object unchanged. CheckJpeg and
 * DecodeJpeg both run this full load, so even a check finds damage in the pixel data.
 */
#include "platform/JPEGImage.h"

#include <turbojpeg.h>

#include <memory>
#include <string>

#include "platform/ImageError.h"

namespace rotulix::platform {

namespace {

struct TurboJpegDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpegHandle = std::unique_ptr<void, TurboJpegDeleter>;

[[noreturn]] void Refuse(tjhandle handle, const char* what) {
  // The decoder's message is copied into the exception while the handle still exists; unwinding
  // destroys the handle afterwards.
  throw EImageError(std::string("Invalid JPEG image: ") + what + " (" + tjGetErrorStr2(handle) +
                    ")");
}

}  // namespace

void TJPEGImage::LoadFromBytes(std::string_view bytes) {
  if (bytes.size() < 4 || static_cast<std::uint8_t>(bytes[0]) != 0xFF ||
      static_cast<std::uint8_t>(bytes[1]) != 0xD8) {
    throw EImageError("Invalid JPEG image: no JPEG signature");
  }
  TurboJpegHandle handle(tjInitDecompress());
  if (!handle) throw EImageError("JPEG decoder unavailable");
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colourspace = 0;
  if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colourspace) !=
      0) {
    Refuse(handle.get(), "unreadable header");
  }
  // The product is taken in long long because two large int sizes could overflow, and it is tested
  // before the bitmap is allocated.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) {
    throw EImageError("Invalid JPEG image: unsupported size " + std::to_string(width) + " x " +
                      std::to_string(height));
  }
  if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) {
    throw EImageError("Invalid JPEG image: CMYK pictures are not supported");
  }
  // The decoder writes straight into the bitmap's rows, so the blue-green-red order and the padded
  // row length must match: 3 pixels take 9 bytes in a 12-byte row.
  TBitmap decoded(width, height, TPixelFormat::pf24bit);
  // Warnings count as failures: a truncated or damaged file would otherwise
  // come back as a partly grey picture.
  if (tjDecompress2(handle.get(), data, size, decoded.ScanLine(0), width,
                    static_cast<int>(decoded.BytesPerLine()), height, TJPF_BGR,
                    TJFLAG_STOPONWARNING) != 0) {
    Refuse(handle.get(), "damaged data");
  }
  FBitmap = std::move(decoded);
  // CMYK and YCCK were refused above, so what is neither grey nor RGB is reported as YCbCr.
  FColours = colourspace == TJCS_GRAY  ? TJpegColours::Gray
             : colourspace == TJCS_RGB ? TJpegColours::RGB
                                       : TJpegColours::YCbCr;
}

TJpegInfo CheckJpeg(std::string_view bytes) {
  TJPEGImage image;
  image.LoadFromBytes(bytes);
  TJpegInfo info{image.Width(), image.Height(), image.Colours()};
  return info;
}

TBitmap DecodeJpeg(std::string_view bytes) {
  TJPEGImage image;
  image.LoadFromBytes(bytes);
  return image.Bitmap();
}

}  // namespace rotulix::platform
