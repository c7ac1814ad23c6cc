/*
 * Free functions that set up a facade document for stamping; the text stamp fills a template on
 * the stack and hands it to InsertWatermark, which picks the pages.
 */
#include "pdf/facade/StampHelpers.h"

#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/TextWatermarkTemplate.h"

namespace rotulix::pdf {

void SetMeasurementUnit(TgtPDFDocument& document, TgtMeasurementUnit unit) {
  if (document.IsLoaded()) document.SetMeasurementUnit(unit);
}

void InsertTextWatermark(TgtPDFDocument& document, const std::string& text,
                         const std::string& pageRange, const TgtFontDescription* font,
                         std::uint32_t strokeColor, bool overlay, double x, double y,
                         TgtHorizontalPosition horizontalPosition,
                         TgtVerticalPosition verticalPosition, TgtWrtMode writingMode, int opacity,
                         int angle) {
  TgtTextWatermarkTemplate watermark;
  watermark.FText = text;
  // Without a font the template keeps its own. Font encoding and embedding are not set here, so
  // they stay at WinAnsi and no embedding.
  if (font) watermark.SetFont(*font);
  watermark.FStrokeColor = strokeColor;
  watermark.FOverlay = overlay;
  watermark.FStrokeOpacity = opacity;
  watermark.FX = x;
  watermark.FY = y;
  // The template's default is fill only, so the mode must be set for the outline to be painted
  // too.
  watermark.FRenderMode = TgtRenderMode::rmFillStroke;
  watermark.FWritingMode = writingMode;
  watermark.FHorizPos = horizontalPosition;
  watermark.FVertPos = verticalPosition;
  watermark.FAngle = angle;
  document.InsertWatermark(watermark, pageRange);
}

}  // namespace rotulix::pdf
