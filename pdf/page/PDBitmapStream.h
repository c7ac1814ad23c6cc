#pragma once

#include <memory>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/page/PDImageOutputFormat.h"
#include "platform/Bitmap.h"

namespace rotulix::pdf {

// The bitmap's pixels as 8-bit RGB samples, rows from the top, exactly
// width × 3 bytes per row (no padding); any alpha is dropped.
std::shared_ptr<TgtMemoryStream> GetPDFBitmapStream(const platform::TBitmap& bitmap);

// The bitmap in black and white as CCITT facsimile data: ITU-T T.4
// one-dimensional for iwoCCITT3 (K 0), T.6 for iwoCCITT4 (K -1). A pixel is
// black when its luminance is below half. iwoBMP gives GetPDFBitmapStream.
std::shared_ptr<TgtMemoryStream> GetBitmapAsCCITTStream(const platform::TBitmap& bitmap,
                                                        TgtImageWatermarkOutputFormat format);

}  // namespace rotulix::pdf
