// Picture stamps.
#include <utility>

#include "pdf/document/PDDocument.h"
#include "pdf/facade/ImageWatermarkTemplate.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

void TgtPDFDocument::AddImageWaterMark(const TgtImageWatermarkTemplate& watermark, int pageNum) {
  TgtPDPage* page = FPDDoc ? FPDDoc->GetPage(pageNum) : nullptr;
  const platform::TBitmap* bitmap = watermark.GetBitmap();
  // Tested before the page's state is changed, so a template without a picture leaves the page as
  // it was.
  if (!page || !bitmap) return;
  page->SetRenderMode(watermark.FOverlay ? TgtPDRenderMode::rmOverLay
                                         : TgtPDRenderMode::rmUnderLay);
  page->SetOpacity(100, watermark.FFillOpacity);

  // Placed on the page as displayed: a quarter turn exchanges its sides.
  TgtPageSize size = page->GetPageSize();
  if (const int rotate = page->GetNormalizedRotate(); rotate == 90 || rotate == 270) {
    std::swap(size.Width, size.Height);
  }
  // At 96 pixels per inch, a picture 96 pixels wide becomes 72 points.
  const auto pixels = [](int count) {
    return ConvertToPDFUnit(TgtMeasurementUnit::muPixels, static_cast<double>(count));
  };
  // Each side is settled on its own: with FWidth set and FHeight 0, the height stays the picture's
  // own and is not scaled to keep the proportions.
  const double width = watermark.FWidth != 0 ? ConvertToPDFUnit(FMeasurementUnit, watermark.FWidth)
                                             : pixels(bitmap->Width());
  const double height = watermark.FHeight != 0
                            ? ConvertToPDFUnit(FMeasurementUnit, watermark.FHeight)
                            : pixels(bitmap->Height());
  double x = 0;
  double y = 0;
  // x and y start at 0 because GetXY leaves a coordinate alone when its rule is outside the
  // enumeration. The rotation passed is 0 whatever FAngle holds; the angle itself goes to
  // InsertImage.
  watermark.GetXY(x, y, size.Width, size.Height, width, height, FMeasurementUnit, 0);
  page->InsertImage(*bitmap, x, y, watermark.FInLine, width, height, watermark.FAngle,
                    watermark.FOutImageFormat);
}

}  // namespace rotulix::pdf
