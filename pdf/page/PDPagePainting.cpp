/*
 * Lists a page's marks by running one painting walk whose callback appends each item as it is
 * reported; the problem count is read once the walk is done.
 */
#include "pdf/page/PDPagePainting.h"

#include "pdf/page/PDPaintingWalk.h"

namespace rotulix::pdf {

TgtPagePainting ListPagePainting(TgtPDPage& page) {
  return ListPagePainting(page, 0);
}

TgtPagePainting ListPagePainting(TgtPDPage& page, std::size_t fromStream) {
  TgtPagePainting painting;
  TgtPaintingWalk walk(page.GetParentDoc(), PageMediaBox(page),
                       [&](const TgtPaintEvent& event) { painting.items.push_back(event.item); });
  walk.WalkPage(page, fromStream);
  painting.problems = walk.Problems();
  return painting;
}

}  // namespace rotulix::pdf
