#pragma once

#include <algorithm>

#include "pdf/core/PDMatrix.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

// Where the point (x, y) goes under matrix.
inline void TransformPoint(const TgtPDMatrix& matrix, double x, double y, double& outX,
                           double& outY) {
  outX = matrix.M11() * x + matrix.M21() * y + matrix.Dx();
  outY = matrix.M12() * x + matrix.M22() * y + matrix.Dy();
}

// Grows box (empty when empty is true) to hold the point.
inline void ExtendBox(TgtPageBox& box, bool& empty, double x, double y) {
  if (empty) {
    box = {x, y, x, y};
    empty = false;
    return;
  }
  box.Left = std::min(box.Left, x);
  box.Right = std::max(box.Right, x);
  box.Bottom = std::min(box.Bottom, y);
  box.Top = std::max(box.Top, y);
}

// The bounds of the rectangle (x0, y0)-(x1, y1) under matrix.
inline TgtPageBox TransformBox(const TgtPDMatrix& matrix, double x0, double y0, double x1,
                               double y1) {
  TgtPageBox box;
  bool empty = true;
  double x, y;
  TransformPoint(matrix, x0, y0, x, y);
  ExtendBox(box, empty, x, y);
  TransformPoint(matrix, x1, y0, x, y);
  ExtendBox(box, empty, x, y);
  TransformPoint(matrix, x0, y1, x, y);
  ExtendBox(box, empty, x, y);
  TransformPoint(matrix, x1, y1, x, y);
  ExtendBox(box, empty, x, y);
  return box;
}

// True when the boxes share a point (edges count: a hairline on the edge
// of a box meets it).
inline bool BoxesMeet(const TgtPageBox& a, const TgtPageBox& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Bottom <= b.Top && b.Bottom <= a.Top;
}

inline TgtPageBox IntersectBoxes(const TgtPageBox& a, const TgtPageBox& b) {
  return {std::max(a.Left, b.Left), std::max(a.Bottom, b.Bottom), std::min(a.Right, b.Right),
          std::min(a.Top, b.Top)};
}

// Left <= Right and Bottom <= Top, whatever order the corners came in.
inline TgtPageBox OrderedBox(double x0, double y0, double x1, double y1) {
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

}  // namespace rotulix::pdf
