/*
 * Turns a template's position rules into the coordinates of a stamp. GetXY handles each axis on
 * its own: a custom rule converts the template's own FX or FY to points, and the other rules go to
 * a helper that picks a formula by rotation. Page and object sizes are used as they come, so
 * callers must pass them in points already.
 */
#include "pdf/facade/CustomWatermarkTemplate.h"

namespace rotulix::pdf {

namespace {

// Each rule's variants by rotation R; a variant "up to 90" takes every R
// not above 90 that the earlier variants left, negative ones included.
long double HorizontalPosition(TgtHorizontalPosition rule, long double pw, long double w,
                               long double h, int r, long double unchanged) {
  // The order of the tests matters: r == 0 has to come before r <= 90, which would also match it,
  // and so does the centre rule's 45 degree case. On a page 595 wide, hpRight puts an object of
  // 100 x 20 at 495 unrotated and at 575 for 90 degrees.
  switch (rule) {
    case TgtHorizontalPosition::hpLeft:
      if (r == 0) return 0;
      if (r <= 90) return 2 * h;
      if (r <= 180) return 1.4L * w;
      if (r <= 270) return h;
      return 0;
    case TgtHorizontalPosition::hpCenter:
      if (r == 0) return pw / 2 - w / 2;
      if (r == 45) return pw / 2 - w / 4.5L;
      if (r <= 90) return pw / 2 - h / 4;
      if (r <= 180) return pw / 2 + w / 2;
      if (r == 270) return pw / 2 + h / 2;
      return pw / 2 - w / 2;
    case TgtHorizontalPosition::hpRight:
      if (r == 0) return pw - w;
      if (r <= 90) return pw - h;
      if (r <= 270) return pw;
      return pw - w;
    default:
      return unchanged;
  }
}

long double VerticalPosition(TgtVerticalPosition rule, long double ph, long double w, long double h,
                             int r, long double unchanged) {
  switch (rule) {
    case TgtVerticalPosition::vpTop:
      if (r == 0) return 0;
      if (r <= 90) return 1.4L * h * 2;
      if (r <= 270) return -h;
      return 0;
    case TgtVerticalPosition::vpMiddle:
      if (r == 0) return ph / 2 - h / 2;
      if (r <= 90) return ph / 2 + h / 2;
      if (r <= 180) return ph / 2 - h;
      if (r == 270) return ph / 2 - w;
      return ph / 2 - h / 2;
    case TgtVerticalPosition::vpBottom:
      if (r == 270) return -h;
      return ph - h;
    default:
      return unchanged;
  }
}

}  // namespace

void TgtCustomWatermarkTemplate::GetXY(double& xPos, double& yPos, double pageWidth,
                                       double pageHeight, double width, double height,
                                       TgtMeasurementUnit measurementUnit, int rotation) const {
  if (FHorizPos == TgtHorizontalPosition::hpCustom) {
    xPos = ConvertToPDFUnit(measurementUnit, FX);
  } else {
    // xPos goes in as well as out: the helper hands it back for a rule it does not know, so the
    // caller has to set it beforehand.
    xPos = static_cast<double>(
        HorizontalPosition(FHorizPos, pageWidth, width, height, rotation, xPos));
  }
  if (FVertPos == TgtVerticalPosition::vpCustom) {
    yPos = ConvertToPDFUnit(measurementUnit, FY);
  } else {
    yPos =
        static_cast<double>(VerticalPosition(FVertPos, pageHeight, width, height, rotation, yPos));
  }
}

}  // namespace rotulix::pdf
