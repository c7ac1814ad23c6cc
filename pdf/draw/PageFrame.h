#pragma once

#include <optional>
#include <string>

#include "pdf/core/PDRect.h"

namespace rotulix::pdf {

class TgtPDPage;

// What fixes the size and turn of a page as displayed: its media box, its
// crop box when it has one (own or inherited) and its rotation.
struct TgtPageFormat {
  TgtPDRect mediaBox{0, 0, 612, 792};
  std::optional<TgtPDRect> cropBox;
  int rotate = 0;  // 0, 90, 180 or 270
};

TgtPageFormat FormatOf(TgtPDPage& page);

// The part of a page a viewer shows — the crop box clipped to the media
// box — as it is displayed (turned by the page's rotation). Drawing in the
// frame uses display coordinates: points from the displayed bottom-left
// corner of the visible area, X to the right and Y upwards; the matrix
// takes them to the page's user space.
struct TgtPageFrame {
  double width = 612;
  double height = 792;
  // a b c d e f of the "cm" operator.
  double matrix[6] = {1, 0, 0, 1, 0, 0};

  // The "cm" operator that sets up display coordinates.
  std::string ConcatOperator() const;
};

TgtPageFrame FrameOf(const TgtPageFormat& format);

}  // namespace rotulix::pdf
