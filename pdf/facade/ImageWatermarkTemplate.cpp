/*
 * Lends out the pixels of whichever picture kind the template holds; a returned bitmap must not
 * outlive the template.
 */
#include "pdf/facade/ImageWatermarkTemplate.h"

namespace rotulix::pdf {

const platform::TBitmap* TgtImageWatermarkTemplate::GetBitmap() const {
  if (const auto* bitmap = std::get_if<platform::TBitmap>(&FImage)) return bitmap;
  if (const auto* jpeg = std::get_if<platform::TJPEGImage>(&FImage)) return &jpeg->Bitmap();
  return nullptr;
}

}  // namespace rotulix::pdf
