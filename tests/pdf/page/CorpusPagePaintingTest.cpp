// What page 1 of each real-world corpus file paints, and whether it puts
// ink in the label's corner: both finish on every file, with bounds that
// are numbers in order.
#include <gtest/gtest.h>

#include <cmath>
#include <exception>

#include "pdf/document/PDDocument.h"
#include "pdf/page/PDPageInk.h"
#include "pdf/page/PDPagePainting.h"
#include "tests/support/Corpus.h"

namespace rotulix::pdf {
namespace {

bool Ordered(const TgtPageBox& box) {
  return std::isfinite(box.Left) && std::isfinite(box.Right) && std::isfinite(box.Bottom) &&
         std::isfinite(box.Top) && box.Left <= box.Right && box.Bottom <= box.Top;
}

TEST(CorpusPagePainting, PageOneIsReadToTheEnd) {
  const auto files = test::CorpusFiles();
  if (files.empty()) GTEST_SKIP();
  int pagesRead = 0;
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    TgtPDDocument doc;
    try {
      doc.LoadDocument(path);
    } catch (const std::exception&) {
      continue;  // a protected or broken file: nothing to paint
    }
    TgtPDPage* page = doc.GetPage(1);
    if (!page) continue;
    const TgtPagePainting painting = ListPagePainting(*page);
    for (const TgtPaintedItem& item : painting.items) EXPECT_TRUE(Ordered(item.box));
    const TgtPageBox corner = page->GetDrawingBox();
    const TgtPageBox label{corner.Left + 14, corner.Top - 53, corner.Left + 500, corner.Top - 14};
    for (const TgtInkFinding& finding : FindInkInBox(*page, label)) {
      EXPECT_TRUE(Ordered(finding.box));
    }
    ++pagesRead;
  }
  EXPECT_GT(pagesRead, 0);
}

}  // namespace
}  // namespace rotulix::pdf
