#pragma once

#include <cmath>
#include <string>

#include "pdf/core/NumberFormat.h"

namespace rotulix::pdf {

// A number of a content-stream operator: rounded to thousandths of a
// point (far below what a printer shows), in its shortest form.
inline std::string OperatorNumber(double value) {
  const double rounded = std::round(value * 1000) / 1000;
  return FormatReal(rounded == 0 ? 0 : rounded);
}

}  // namespace rotulix::pdf
