#include "pdf/facade/LabelStamps.h"

#include "pdf/facade/ImageWatermarkTemplate.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/StampHelpers.h"

namespace rotulix::pdf {

void StampLabelledCopy(TgtPDFDocument& document, const std::vector<std::string>& lines,
                       const platform::TBitmap& logo) {
  const TgtFontDescription font{"Calibri", 12, 0, 0, 0};
  SetMeasurementUnit(document, TgtMeasurementUnit::muPixels);
  double y = 10;
  for (const std::string& line : lines) {
    InsertTextWatermark(document, line, "1", &font, 0, false, 10, y,
                        TgtHorizontalPosition::hpCustom, TgtVerticalPosition::vpCustom,
                        TgtWrtMode::wmHorizontal, 100, 0);
    y += 20;
  }
  TgtImageWatermarkTemplate image;
  image.SetImage(logo);
  image.FOverlay = true;
  image.FHorizPos = TgtHorizontalPosition::hpRight;
  image.FVertPos = TgtVerticalPosition::vpTop;
  image.FWidth = 100;
  image.FHeight = 64;
  document.InsertWatermark(image);
  InsertLineWatermark(document, {10, 70}, {791, 70}, 0, 2, 100, "1");
}

}  // namespace rotulix::pdf
