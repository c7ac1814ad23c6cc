#pragma once

#include <cstdint>

namespace rotulix::pdf {

// The unit of every length handed to the facade's stamping operations.
enum class TgtMeasurementUnit : std::uint8_t {
  muPixels = 0,  // 96 per inch
  muPoints = 1,
  muInches = 2,
  muMM = 3,
  muTwips = 4,
};

// value in unit, in points. A unit outside the enumeration passes value
// unchanged.
double ConvertToPDFUnit(TgtMeasurementUnit unit, double value);
// value in points, in unit. Pixels are screen pixels: there is no monitor
// to ask here, so the screen counts as 96 pixels per inch, the same figure
// ConvertToPDFUnit uses, and the two conversions are inverse.
double ConvertToMU(TgtMeasurementUnit unit, double value);

// Pixels per inch of the screen ConvertToMU assumes.
inline constexpr double kScreenPixelsPerInch = 96.0;

}  // namespace rotulix::pdf
