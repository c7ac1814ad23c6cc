#pragma once

#include <vector>

#include "pdf/page/PDPage.h"
#include "pdf/page/PDPagePainting.h"

namespace rotulix::pdf {

// Ink of a page found inside a box.
struct TgtInkFinding {
  TgtPaintKind kind;
  TgtPageBox box;  // where the ink lies: the mark's bounds met with the box asked about
};

// What of the page's own content and annotations puts ink inside box
// (default user space), in painting order; empty when nothing does.
//
// Text (unless invisible or white) and painted paths (unless only white)
// count by their bounds. Images count by their samples under the box: a
// scan's white margin is not ink (see ImageHasInkIn for what is read and
// what counts as ink because it cannot be read). Shadings count. Content
// that cannot be read (a stream that does not decode, forms beyond the
// work bound) counts as a Path over what it could paint. Annotations count
// when their Rect meets the box and they show: a normal appearance that
// puts ink in the box, not Hidden or NoView, not a Popup. An annotation
// without an appearance (a Link) draws nothing. Never throws for what the
// file holds.
std::vector<TgtInkFinding> FindInkInBox(TgtPDPage& page, const TgtPageBox& box);

}  // namespace rotulix::pdf
