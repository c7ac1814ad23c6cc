#pragma once

// Rectangles of a rendered page in points, from the top-left corner of the
// page as displayed, and what the pixels inside them show: for judging
// where a stamp landed and what it left alone.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/support/OutsideJudges.h"

namespace rotulix::test {

struct PointRect {
  double left = 0, top = 0, right = 0, bottom = 0;

  PointRect Grown(double by) const { return {left - by, top - by, right + by, bottom + by}; }
  bool Contains(double x, double y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

inline std::string PointText(double x, double y) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.1f, %.1f) pt", x, y);
  return text;
}

// Ink, paper and the like, as a person would tell them apart.
inline bool IsDark(const RenderedPage::Pixel& p) {
  return std::max({p.r, p.g, p.b}) < 110;
}
inline bool IsWhite(const RenderedPage::Pixel& p) {
  return std::min({p.r, p.g, p.b}) >= 235;
}
inline bool IsRed(const RenderedPage::Pixel& p) {
  return p.r >= 200 && p.g < 80 && p.b < 80;
}
inline bool LooksTheSame(const RenderedPage::Pixel& a, const RenderedPage::Pixel& b) {
  constexpr int kTolerance = 48;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

// Calls visit(x, y, px, py) for every pixel of page whose centre lies in
// rect: x and y in points, px and py the pixel.
template <class Visit>
void ForEachPixelIn(const RenderedPage& page, const PointRect& rect, Visit visit) {
  const double s = page.pixelsPerPoint;
  const int x0 = std::max(0, static_cast<int>(std::floor(rect.left * s)));
  const int y0 = std::max(0, static_cast<int>(std::floor(rect.top * s)));
  const int x1 = std::min(page.width - 1, static_cast<int>(std::ceil(rect.right * s)));
  const int y1 = std::min(page.height - 1, static_cast<int>(std::ceil(rect.bottom * s)));
  for (int py = y0; py <= y1; ++py) {
    for (int px = x0; px <= x1; ++px) {
      const double x = (px + 0.5) / s;
      const double y = (py + 0.5) / s;
      if (rect.Contains(x, y)) visit(x, y, px, py);
    }
  }
}

// The pixels of a page chosen by a test, counted, with the first one found
// (top row first) to name in a message.
struct PixelCount {
  int count = 0;
  double x = 0, y = 0;
  void Add(double atX, double atY) {
    if (count++ == 0) {
      x = atX;
      y = atY;
    }
  }
  std::string Where() const { return PointText(x, y); }
};

// The pixels of rect (the whole page by default) where `after` differs
// from `before` and chosen(x, y) holds; both pages of the same size.
template <class Chosen>
PixelCount ChangedPixels(const RenderedPage& before, const RenderedPage& after, Chosen chosen,
                         const PointRect* within = nullptr) {
  PixelCount changed;
  const PointRect whole{0, 0, after.WidthInPoints(), after.HeightInPoints()};
  ForEachPixelIn(after, within ? *within : whole, [&](double x, double y, int px, int py) {
    if (chosen(x, y) && !LooksTheSame(before.At(px, py), after.At(px, py))) changed.Add(x, y);
  });
  return changed;
}

}  // namespace rotulix::test
