#include "pdf/draw/PageFrame.h"

#include <algorithm>

#include "pdf/draw/OperatorNumbers.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

namespace {

struct TgtBox {
  double left, bottom, right, top;
};

TgtBox Ordered(const TgtPDRect& rect) {
  // The array's order is x0 y0 x1 y1, whichever corners they are.
  return {std::min(rect.Left(), rect.Right()), std::min(rect.Top(), rect.Bottom()),
          std::max(rect.Left(), rect.Right()), std::max(rect.Top(), rect.Bottom())};
}

// The crop box clipped to the media box; the media box when they do not
// overlap or the crop box is missing.
TgtBox VisibleBox(const TgtPageFormat& format) {
  const TgtBox media = Ordered(format.mediaBox);
  if (!format.cropBox || !format.cropBox->IsValid()) return media;
  const TgtBox crop = Ordered(*format.cropBox);
  const TgtBox clipped{std::max(media.left, crop.left), std::max(media.bottom, crop.bottom),
                       std::min(media.right, crop.right), std::min(media.top, crop.top)};
  if (clipped.right - clipped.left <= 0 || clipped.top - clipped.bottom <= 0) return media;
  return clipped;
}

}  // namespace

TgtPageFormat FormatOf(TgtPDPage& page) {
  TgtPageFormat format;
  if (const TgtPDRect* media = page.GetMediaBox(); media && media->IsValid()) {
    format.mediaBox = *media;
  }
  if (const TgtPDRect* crop = page.GetCropBox(); crop && crop->IsValid()) format.cropBox = *crop;
  format.rotate = page.GetNormalizedRotate();
  return format;
}

TgtPageFrame FrameOf(const TgtPageFormat& format) {
  const TgtBox box = VisibleBox(format);
  const double width = box.right - box.left;
  const double height = box.top - box.bottom;
  TgtPageFrame frame;
  // Where display X and display Y point in user space, and where the
  // displayed bottom-left corner lies, for each quarter turn (clockwise).
  switch (format.rotate) {
    case 90:
      frame = {height, width, {0, 1, -1, 0, box.right, box.bottom}};
      break;
    case 180:
      frame = {width, height, {-1, 0, 0, -1, box.right, box.top}};
      break;
    case 270:
      frame = {height, width, {0, -1, 1, 0, box.left, box.top}};
      break;
    default:
      frame = {width, height, {1, 0, 0, 1, box.left, box.bottom}};
  }
  return frame;
}

std::string TgtPageFrame::ConcatOperator() const {
  std::string text;
  for (const double value : matrix) text += OperatorNumber(value) + " ";
  return text + "cm\n";
}

}  // namespace rotulix::pdf
