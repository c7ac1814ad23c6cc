/*
 * Stamps the label lines, logo and rule of a copy through the document's watermark calls. The
 * positions here are in pixels, so each half sets the document's unit before its first stamp, and
 * neither restores the earlier one.
 */
#include "pdf/facade/LabelStamps.h"

#include "pdf/facade/ImageWatermarkTemplate.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/StampHelpers.h"

namespace rotulix::pdf {

void StampLabelLines(TgtPDFDocument& document, const std::vector<std::string>& lines, int page) {
  const TgtFontDescription font{"Calibri", 12, 0, 0, 0};
  const std::string pageRange = std::to_string(page);
  SetMeasurementUnit(document, TgtMeasurementUnit::muPixels);
  double y = 10;
  for (const std::string& line : lines) {
    InsertTextWatermark(document, line, pageRange, &font, 0, false, 10, y,
                        TgtHorizontalPosition::hpCustom, TgtVerticalPosition::vpCustom,
                        TgtWrtMode::wmHorizontal, 100, 0);
    // Three lines start at 10, 30 and 50; a fourth would start at 70, level with the rule that
    // StampLogoAndRule draws.
    y += 20;
  }
}

void StampLogoAndRule(TgtPDFDocument& document, const platform::TBitmap& logo, int firstPage,
                      int lastPage) {
  SetMeasurementUnit(document, TgtMeasurementUnit::muPixels);
  TgtImageWatermarkTemplate image;
  image.SetImage(logo);
  image.FOverlay = true;
  image.FHorizPos = TgtHorizontalPosition::hpRight;
  image.FVertPos = TgtVerticalPosition::vpTop;
  image.FWidth = 100;
  image.FHeight = 64;
  document.InsertWatermark(image, std::to_string(firstPage) + "-" + std::to_string(lastPage));
  // The logo reaches 64 pixels down from the top edge, so a rule at 70 clears it by 6.
  InsertLineWatermark(document, {10, 70}, {791, 70}, 0, 2, 100, std::to_string(firstPage));
}

void StampLabelledCopy(TgtPDFDocument& document, const std::vector<std::string>& lines,
                       const platform::TBitmap& logo) {
  StampLabelLines(document, lines, 1);
  StampLogoAndRule(document, logo, 1, document.GetPageCount());
}

}  // namespace rotulix::pdf
