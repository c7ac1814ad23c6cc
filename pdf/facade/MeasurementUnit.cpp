/*
 * Converts lengths between the document's unit and PDF points, 72 to the inch, with one factor per
 * unit; each factor in one function undoes its counterpart in the other.
 */
#include "pdf/facade/MeasurementUnit.h"

namespace rotulix::pdf {

double ConvertToPDFUnit(TgtMeasurementUnit unit, double value) {
  switch (unit) {
    case TgtMeasurementUnit::muPixels: return value / 96.0 * 72.0;
    case TgtMeasurementUnit::muPoints: return value;
    case TgtMeasurementUnit::muInches: return value * 72.0;
    case TgtMeasurementUnit::muMM: return value * 2.83464;
    // A twip is a twentieth of a point, so 240 twips give 12 points.
    case TgtMeasurementUnit::muTwips: return value * 0.05;
  }
  return value;
}

double ConvertToMU(TgtMeasurementUnit unit, double value) {
  switch (unit) {
    case TgtMeasurementUnit::muPixels: return value * (kScreenPixelsPerInch / 72.0);
    case TgtMeasurementUnit::muPoints: return value;
    case TgtMeasurementUnit::muInches: return value / 72.0;
    case TgtMeasurementUnit::muMM: return value / 2.83464;
    case TgtMeasurementUnit::muTwips: return value / 0.05;
  }
  return value;
}

}  // namespace rotulix::pdf
