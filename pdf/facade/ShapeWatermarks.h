#pragma once

#include <cstdint>

#include "pdf/facade/WatermarkTemplate.h"

namespace rotulix::pdf {

// A point in page coordinates, in the document's measurement unit.
struct TgtPoint {
  double FX = 0;
  double FY = 0;
};

// Shapes are always drawn over the page content. Pen widths are points
// (not converted); points and lengths are in the document's measurement
// unit.
class TgtShapeWatermark : public TgtWatermarkTemplate {
 public:
  std::uint32_t FStrokeColor = 0;
  double FPenWidth = 1.0;
  int FStrokeOpacity = 100;  // percent
};

class TgtOpenShapeWatermark : public TgtShapeWatermark {
 public:
  TgtPoint FInitialPoint;
  TgtPoint FEndPoint;
};

class TgtClosedShapeWatermark : public TgtShapeWatermark {
 public:
  std::uint32_t FFillcolor = kNoColor;
  int FFillOpacity = 100;  // percent
};

class TgtLineWatermarkTemplate : public TgtOpenShapeWatermark {};

// A cubic Bezier curve; a control point left at (0, 0) falls back to an
// end point.
class TgtCurveWaterMarkTemplate : public TgtOpenShapeWatermark {
 public:
  TgtPoint FFirstControlPoint;
  TgtPoint FSecondControlPoint;
};

class TgtRectangleWatermarkTemplate : public TgtClosedShapeWatermark {
 public:
  TgtPoint FInitialPoint;
  TgtPoint FEndPoint;
};

class TgtCircleWaterMarkTemplate : public TgtClosedShapeWatermark {
 public:
  double FRadius = 0;
  TgtPoint FCenter;
};

class TgtEllipseWaterMarkTemplate : public TgtClosedShapeWatermark {
 public:
  TgtPoint FCenter;
  double FMajorRadius = 0;  // horizontal
  double FMinorRadius = 0;  // vertical
};

// A regular polygon with a vertex straight above the centre.
class TgtPolygonWatermark : public TgtClosedShapeWatermark {
 public:
  TgtPoint FCenter;
  int FNoOfSides = 0;
  double FSideLength = 0;
};

}  // namespace rotulix::pdf
