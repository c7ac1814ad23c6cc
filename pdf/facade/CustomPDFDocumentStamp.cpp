// Inserting watermark templates, and the line and shape stamps.
#include <cmath>
#include <numbers>

#include "pdf/document/PDDocument.h"
#include "pdf/facade/CustomPDFDocument.h"
#include "pdf/facade/ImageWatermarkTemplate.h"
#include "pdf/facade/PageRange.h"
#include "pdf/facade/ShapeWatermarks.h"
#include "pdf/facade/TextWatermarkTemplate.h"
#include "pdf/page/ColorComponents.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

namespace {

void PenColor(TgtPDPage& page, std::uint32_t color) {
  page.SetPenColor(Red(color), Green(color), Blue(color));
}
void BrushColor(TgtPDPage& page, std::uint32_t color) {
  page.SetBrushColor(Red(color), Green(color), Blue(color));
}

// Fill and stroke, stroke only or fill only, by which colours are set;
// with neither, the outline is stroked.
void PaintClosedShape(TgtPDPage& page, const TgtClosedShapeWatermark& shape) {
  const bool stroke = shape.FStrokeColor != kNoColor;
  const bool fill = shape.FFillcolor != kNoColor;
  if (stroke && fill) {
    page.FillAndStrokePath();
  } else if (fill) {
    page.FillPath();
  } else {
    page.StrokePath();
  }
}

// Pen width, alphas and colours of a closed shape; written before its path
// so that no state operator stands inside the path construction.
void ClosedShapeState(TgtPDPage& page, const TgtClosedShapeWatermark& shape) {
  page.SetPenWidth(shape.FPenWidth);
  page.SetOpacity(shape.FStrokeOpacity, shape.FFillOpacity);
  PenColor(page, shape.FStrokeColor);
  BrushColor(page, shape.FFillcolor);
}

constexpr double kKappa = 0.5522847498;  // control distance of a quarter arc, per radius

// An ellipse around (cx, cy) from its lowest point on the page (Y down),
// in four quarter arcs.
void EllipsePath(TgtPDPage& page, double cx, double cy, double rx, double ry) {
  const double kx = kKappa * rx;
  const double ky = kKappa * ry;
  page.MoveTo(cx, cy + ry);
  page.CurveTo(cx + kx, cy + ry, cx + rx, cy + ky, cx + rx, cy);
  page.CurveTo(cx + rx, cy - ky, cx + kx, cy - ry, cx, cy - ry);
  page.CurveTo(cx - kx, cy - ry, cx - rx, cy - ky, cx - rx, cy);
  page.CurveTo(cx - rx, cy + ky, cx - kx, cy + ry, cx, cy + ry);
}

}  // namespace

void TgtCustomPDFDocument::InsertWatermark(const TgtWatermarkTemplate& watermark) {
  InsertWatermark(watermark, "1-" + std::to_string(GetPageCount()));
}

void TgtCustomPDFDocument::InsertWatermark(const TgtWatermarkTemplate& watermark,
                                           const std::string& pageRange) {
  if (!FPDDoc) return;
  const TgtPageNumbers pages = GetPages(pageRange, GetPageCount());
  for (const int pageNum : pages) {
    TgtPDPage* page = FPDDoc->GetPage(pageNum);
    if (!page) continue;
    if (const auto* text = dynamic_cast<const TgtTextWatermarkTemplate*>(&watermark)) {
      AddTextWaterMark(*text, pageNum);
      continue;
    }
    if (const auto* image = dynamic_cast<const TgtImageWatermarkTemplate*>(&watermark)) {
      AddImageWaterMark(*image, pageNum);
      continue;
    }
    // Shapes always go over the content.
    const auto overlay = [page] { page->SetRenderMode(TgtPDRenderMode::rmOverLay); };
    if (const auto* line = dynamic_cast<const TgtLineWatermarkTemplate*>(&watermark)) {
      overlay();
      AddLineWaterMark(*line, pageNum);
    } else if (const auto* rect = dynamic_cast<const TgtRectangleWatermarkTemplate*>(&watermark)) {
      overlay();
      AddRectangleWaterMark(*rect, pageNum);
    } else if (const auto* circle = dynamic_cast<const TgtCircleWaterMarkTemplate*>(&watermark)) {
      overlay();
      AddCircleWaterMark(*circle, pageNum);
    } else if (const auto* ellipse = dynamic_cast<const TgtEllipseWaterMarkTemplate*>(&watermark)) {
      overlay();
      AddEllipseWaterMark(*ellipse, pageNum);
    } else if (const auto* polygon = dynamic_cast<const TgtPolygonWatermark*>(&watermark)) {
      overlay();
      AddPolygonWaterMark(*polygon, pageNum);
    } else if (const auto* curve = dynamic_cast<const TgtCurveWaterMarkTemplate*>(&watermark)) {
      overlay();
      AddCurveWaterMark(*curve, pageNum);
    }
  }
}

void TgtCustomPDFDocument::AddLineWaterMark(const TgtLineWatermarkTemplate& watermark,
                                            int pageNum) {
  TgtPDPage* page = FPDDoc ? FPDDoc->GetPage(pageNum) : nullptr;
  if (!page) return;
  const auto unit = [this](double value) { return ConvertToPDFUnit(FMeasurementUnit, value); };
  PenColor(*page, watermark.FStrokeColor);
  page->SetOpacity(watermark.FStrokeOpacity, 100);
  page->SetPenWidth(watermark.FPenWidth);
  page->MoveTo(unit(watermark.FInitialPoint.FX), unit(watermark.FInitialPoint.FY));
  page->LineTo(unit(watermark.FEndPoint.FX), unit(watermark.FEndPoint.FY));
  page->StrokePath();
}

void TgtCustomPDFDocument::AddRectangleWaterMark(const TgtRectangleWatermarkTemplate& watermark,
                                                 int pageNum) {
  TgtPDPage* page = FPDDoc ? FPDDoc->GetPage(pageNum) : nullptr;
  if (!page) return;
  const auto unit = [this](double value) { return ConvertToPDFUnit(FMeasurementUnit, value); };
  PenColor(*page, watermark.FStrokeColor);
  BrushColor(*page, watermark.FFillcolor);
  page->SetOpacity(watermark.FStrokeOpacity, watermark.FFillOpacity);
  page->SetPenWidth(watermark.FPenWidth);
  page->Rectangle(unit(watermark.FInitialPoint.FX), unit(watermark.FInitialPoint.FY),
                  unit(watermark.FEndPoint.FX), unit(watermark.FEndPoint.FY));
  PaintClosedShape(*page, watermark);
}

void TgtCustomPDFDocument::AddCircleWaterMark(const TgtCircleWaterMarkTemplate& watermark,
                                              int pageNum) {
  TgtPDPage* page = FPDDoc ? FPDDoc->GetPage(pageNum) : nullptr;
  if (!page) return;
  const auto unit = [this](double value) { return ConvertToPDFUnit(FMeasurementUnit, value); };
  ClosedShapeState(*page, watermark);
  page->SetEvenOddFillMode(true);
  const double r = unit(watermark.FRadius);
  EllipsePath(*page, unit(watermark.FCenter.FX), unit(watermark.FCenter.FY), r, r);
  PaintClosedShape(*page, watermark);
}

void TgtCustomPDFDocument::AddEllipseWaterMark(const TgtEllipseWaterMarkTemplate& watermark,
                                               int pageNum) {
  TgtPDPage* page = FPDDoc ? FPDDoc->GetPage(pageNum) : nullptr;
  if (!page) return;
  const auto unit = [this](double value) { return ConvertToPDFUnit(FMeasurementUnit, value); };
  ClosedShapeState(*page, watermark);
  page->SetEvenOddFillMode(true);
  EllipsePath(*page, unit(watermark.FCenter.FX), unit(watermark.FCenter.FY),
              unit(watermark.FMajorRadius), unit(watermark.FMinorRadius));
  PaintClosedShape(*page, watermark);
}

void TgtCustomPDFDocument::AddPolygonWaterMark(const TgtPolygonWatermark& watermark, int pageNum) {
  TgtPDPage* page = FPDDoc ? FPDDoc->GetPage(pageNum) : nullptr;
  if (!page) return;
  const auto unit = [this](double value) { return ConvertToPDFUnit(FMeasurementUnit, value); };
  ClosedShapeState(*page, watermark);
  page->SetEvenOddFillMode(true);
  const int n = watermark.FNoOfSides;
  if (n < 3) return;  // no polygon has fewer sides; nothing to paint
  const double cx = unit(watermark.FCenter.FX);
  const double cy = unit(watermark.FCenter.FY);
  const double radius = unit(watermark.FSideLength) / 2 / std::sin(std::numbers::pi / n);
  const auto vertex = [&](int i) {
    const double theta = 2 * std::numbers::pi * i / n + std::numbers::pi / 2;
    return TgtPagePoint{cx + radius * std::cos(theta), cy - radius * std::sin(theta)};
  };
  const TgtPagePoint first = vertex(0);
  page->MoveTo(first.X, first.Y);
  for (int i = 1; i < n; ++i) {
    const TgtPagePoint point = vertex(i);
    page->LineTo(point.X, point.Y);
  }
  page->LineTo(first.X, first.Y);
  PaintClosedShape(*page, watermark);
}

void TgtCustomPDFDocument::AddCurveWaterMark(const TgtCurveWaterMarkTemplate& watermark,
                                             int pageNum) {
  TgtPDPage* page = FPDDoc ? FPDDoc->GetPage(pageNum) : nullptr;
  if (!page) return;
  const auto unit = [this](double value) { return ConvertToPDFUnit(FMeasurementUnit, value); };
  const auto unset = [](const TgtPoint& point) { return point.FX == 0 && point.FY == 0; };
  // A control point left at (0, 0) falls back to the end point it belongs to.
  const TgtPoint first =
      unset(watermark.FFirstControlPoint) ? watermark.FInitialPoint : watermark.FFirstControlPoint;
  const TgtPoint second =
      unset(watermark.FSecondControlPoint) ? watermark.FEndPoint : watermark.FSecondControlPoint;
  page->SetPenWidth(watermark.FPenWidth);
  page->SetOpacity(watermark.FStrokeOpacity, 100);
  PenColor(*page, watermark.FStrokeColor);
  page->MoveTo(unit(watermark.FInitialPoint.FX), unit(watermark.FInitialPoint.FY));
  page->CurveTo(unit(first.FX), unit(first.FY), unit(second.FX), unit(second.FY),
                unit(watermark.FEndPoint.FX), unit(watermark.FEndPoint.FY));
  page->StrokePath();
}

}  // namespace rotulix::pdf
