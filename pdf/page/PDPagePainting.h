#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

enum class TgtPaintKind { Text, Path, Image, Shading, Annotation };

// One mark a page's content paints.
struct TgtPaintedItem {
  TgtPaintKind kind;
  // Conservative bounds in the page's default user space: never smaller
  // than what is painted.
  TgtPageBox box;
  // Image: the XObject's name in the resources of the page (or form) that
  // paints it, "" for an inline image. Text: the font's resource name.
  // Otherwise "".
  std::string resource;
  // The index of the page's top-level content stream the mark comes from;
  // marks inside a form carry the stream of the form's "Do".
  std::size_t stream = 0;
  // 0 on the page itself, 1 inside a form the page draws, and so on.
  int formDepth = 0;
  // No ink: a path filled and stroked only in white (grey 1, RGB 1 1 1,
  // CMYK 0 0 0 0), text shown only in white, or invisible text (render
  // mode 3 or 7).
  bool onlyWhite = false;
  bool fills = false;    // Path: filled (f, F, f*, B, B*, b, b*)
  bool strokes = false;  // Path: stroked (S, s, B, B*, b, b*)
};

struct TgtPagePainting {
  std::vector<TgtPaintedItem> items;  // in painting order
  // Malformed stretches of content passed over: the reader's problems,
  // resources that do not resolve, streams that cannot be decoded, forms
  // refused (drawing themselves, nested too deep, beyond the work bound).
  int problems = 0;
};

// Every mark the page's content paints, in painting order. Forms are
// expanded with their matrix (at most 12 deep, a form inside itself
// refused); text gives one item per show operator (Tj, TJ, ', "), paths one
// at their painting operator, images (XObject and inline) the unit square
// under the current matrix, shadings ("sh") the bounds of the current clip,
// else the page's media box. Annotations are not page content and are not
// listed. Never throws for what the file holds.
TgtPagePainting ListPagePainting(TgtPDPage& page);
// The marks of the page's content streams from fromStream on, painted from
// the page's initial state: what the page draws last, for content known to
// leave nothing open before that stream.
TgtPagePainting ListPagePainting(TgtPDPage& page, std::size_t fromStream);

}  // namespace rotulix::pdf
