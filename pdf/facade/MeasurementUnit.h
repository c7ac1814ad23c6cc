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

// value in unit, in points.
double ConvertToPDFUnit(TgtMeasurementUnit unit, double value);

}  // namespace rotulix::pdf
