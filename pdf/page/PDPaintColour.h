#pragma once

#include <cstddef>

namespace rotulix::pdf {

// The colour family a fill or stroke colour is set in: the device spaces
// whose white is known, or anything else (patterns, ICC profiles,
// separations, spaces that did not resolve), whose paint always counts as
// ink.
enum class TgtPaintSpace { Gray, RGB, CMYK, Other };

// A current fill or stroke colour, reduced to what the ink questions need.
struct TgtPaintColour {
  TgtPaintSpace space = TgtPaintSpace::Gray;
  bool white = false;      // exactly white in a device space
  double luminance = 0.0;  // 0 black .. 1 white; 0 for any other space

  // The initial colour of a space: black in the device spaces.
  static TgtPaintColour InitialOf(TgtPaintSpace space);
  // The colour of components in space; a count that does not fit the
  // space gives a colour that counts as ink.
  static TgtPaintColour Of(TgtPaintSpace space, const double* components, std::size_t count);
};

// The components a device space takes; 0 for any other.
std::size_t ComponentCount(TgtPaintSpace space);

// Luminance of device colours with components in 0..1.
double GrayLuminance(double gray);
double RGBLuminance(double r, double g, double b);
double CMYKLuminance(double c, double m, double y, double k);

}  // namespace rotulix::pdf
