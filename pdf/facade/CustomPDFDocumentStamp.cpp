// Inserting watermark templates: each page of the range gets its stamp.
#include "pdf/document/PDDocument.h"
#include "pdf/facade/ImageWatermarkTemplate.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/PageRange.h"
#include "pdf/facade/TextWatermarkTemplate.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

// Goes through the range overload, so a document of 12 pages is stamped with the list "1-12".
void TgtPDFDocument::InsertWatermark(const TgtWatermarkTemplate& watermark) {
  InsertWatermark(watermark, "1-" + std::to_string(GetPageCount()));
}

void TgtPDFDocument::InsertWatermark(const TgtWatermarkTemplate& watermark,
                                     const std::string& pageRange) {
  if (!FPDDoc) return;
  const TgtPageNumbers pages = GetPages(pageRange, GetPageCount());
  // A page that cannot be fetched is skipped and the rest still get their stamp. The helpers take
  // the page number and fetch the page again themselves.
  for (const int pageNum : pages) {
    TgtPDPage* page = FPDDoc->GetPage(pageNum);
    if (!page) continue;
    // The template's runtime type picks the helper. A template that is neither text nor image
    // leaves the page unchanged.
    if (const auto* text = dynamic_cast<const TgtTextWatermarkTemplate*>(&watermark)) {
      AddTextWaterMark(*text, pageNum);
    } else if (const auto* image = dynamic_cast<const TgtImageWatermarkTemplate*>(&watermark)) {
      AddImageWaterMark(*image, pageNum);
    }
  }
}

}  // namespace rotulix::pdf
