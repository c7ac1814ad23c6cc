#pragma once

#include "pdf/core/PDMatrix.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDPaintColour.h"

namespace rotulix::pdf {

class TgtPDDictionary;
class TgtPDStream;

// Luminance (0 black .. 1 white) at or above which a sample is paper, not
// ink: the white margin of a scan is never quite 1.
inline constexpr double kPaperLuminance = 0.8;

// One image as painted: its stream (nullptr for an inline image, whose
// data the content reader passes over), the matrix that maps the unit
// square onto default user space, the resources its colour space is named
// in, and the fill colour an image mask paints with.
struct TgtPaintedImage {
  TgtPDStream* stream = nullptr;
  const TgtPDMatrix* matrix = nullptr;
  const TgtPDDictionary* resources = nullptr;
  TgtPaintColour fill;
};

// True when a sample of the image that lands inside box (default user
// space) is darker than paper. Samples are read after Decode arrays,
// Indexed lookups, colour-key masks and, for image masks, with the fill
// colour. What cannot be judged counts as ink: inline images, JBIG2, JPX
// and fax data, CMYK JPEG, colour spaces other than the device, calibrated,
// ICC, Indexed, Separation and DeviceN ones, damaged or short data,
// absurd sizes. Soft masks are not applied (their samples count as
// painted). Reads only the rows under the box; never throws.
bool ImageHasInkIn(const TgtPaintedImage& image, const TgtPageBox& box);

}  // namespace rotulix::pdf
