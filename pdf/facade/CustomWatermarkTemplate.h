#pragma once

#include "pdf/facade/MeasurementUnit.h"
#include "pdf/facade/WatermarkTemplate.h"

namespace rotulix::pdf {

// Base of the templates placed by position rules (text and image).
class TgtCustomWatermarkTemplate : public TgtWatermarkTemplate {
 public:
  // The position, in points from the top-left corner of the page, of an
  // object width x height on a page pageWidth x pageHeight, by the
  // template's position rules; rotation (degrees) selects among the rules'
  // variants. A rule outside its enumeration leaves its coordinate as it is.
  void GetXY(double& xPos, double& yPos, double pageWidth, double pageHeight, double width,
             double height, TgtMeasurementUnit measurementUnit, int rotation) const;

  int FAngle = 0;  // degrees
  bool FOverlay = false;
  double FX = 0;  // in the document's measurement unit, for hpCustom / vpCustom
  double FY = 0;
  TgtHorizontalPosition FHorizPos = TgtHorizontalPosition::hpCustom;
  TgtVerticalPosition FVertPos = TgtVerticalPosition::vpCustom;
};

}  // namespace rotulix::pdf
