#pragma once

#include <cstdint>
#include <string>

namespace rotulix::pdf {

// Number text for PDF syntax. Always "." as the decimal separator, whatever
// the locale: formatting goes through std::to_chars, which never reads it.

// Shortest form with at most 15 significant digits and never an exponent:
// 612 for 612.0, 0.5, -12.25, 0.333333333333333.
std::string FormatReal(double value);
// Fixed number of decimals, trailing zeros kept (0.5000 with 4 decimals).
std::string FormatFixed(double value, int decimals);
std::string FormatInteger(std::int64_t value);
std::string FormatUnsigned(std::uint64_t value);

}  // namespace rotulix::pdf
