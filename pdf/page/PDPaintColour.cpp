/*
 * Boils a fill or stroke colour down to a luminance and a white flag. Of checks the component
 * count, takes the luminance of the space and tests for white on the raw components, while
 * InitialOf relies on the defaults of the struct.
 */
#include "pdf/page/PDPaintColour.h"

#include <algorithm>

namespace rotulix::pdf {

namespace {

// Components this close to the end of their range count as that end:
// producers write white as 1, .9999 or 0.99999994.
constexpr double kWhiteTolerance = 1e-3;

double Clamp01(double value) {
  return std::clamp(value, 0.0, 1.0);
}

}  // namespace

std::size_t ComponentCount(TgtPaintSpace space) {
  switch (space) {
    case TgtPaintSpace::Gray:
      return 1;
    case TgtPaintSpace::RGB:
      return 3;
    case TgtPaintSpace::CMYK:
      return 4;
    case TgtPaintSpace::Other:
      break;
  }
  return 0;
}

double GrayLuminance(double gray) {
  return Clamp01(gray);
}

double RGBLuminance(double r, double g, double b) {
  // The weights add up to 1, so white gives 1.
  return 0.299 * Clamp01(r) + 0.587 * Clamp01(g) + 0.114 * Clamp01(b);
}

double CMYKLuminance(double c, double m, double y, double k) {
  // Black scales down what the other inks let through: c = 0.5 with k = 0.5 leaves 0.5 * 0.5 =
  // 0.25 of the red.
  const double keep = 1.0 - Clamp01(k);
  return RGBLuminance((1.0 - Clamp01(c)) * keep, (1.0 - Clamp01(m)) * keep,
                      (1.0 - Clamp01(y)) * keep);
}

TgtPaintColour TgtPaintColour::InitialOf(TgtPaintSpace space) {
  TgtPaintColour colour;
  colour.space = space;
  return colour;  // black, or ink in any other space
}

TgtPaintColour TgtPaintColour::Of(TgtPaintSpace space, const double* c, std::size_t count) {
  TgtPaintColour colour;
  colour.space = space;
  // Returns before c is read, so a caller with no usable components may pass Other and an unfilled
  // array.
  if (space == TgtPaintSpace::Other || count != ComponentCount(space)) {
    colour.space = TgtPaintSpace::Other;
    return colour;
  }
  const double high = 1.0 - kWhiteTolerance;
  switch (space) {
    case TgtPaintSpace::Gray:
      colour.luminance = GrayLuminance(c[0]);
      colour.white = c[0] >= high;
      break;
    case TgtPaintSpace::RGB:
      colour.luminance = RGBLuminance(c[0], c[1], c[2]);
      colour.white = c[0] >= high && c[1] >= high && c[2] >= high;
      break;
    case TgtPaintSpace::CMYK:
      colour.luminance = CMYKLuminance(c[0], c[1], c[2], c[3]);
      // White in CMYK is the absence of ink, hence the test near 0 instead of near 1.
      colour.white = std::all_of(c, c + 4, [](double v) { return v <= kWhiteTolerance; });
      break;
    case TgtPaintSpace::Other:
      break;
  }
  return colour;
}

}  // namespace rotulix::pdf
