// The page operations of TgtPDDocument: each one hands over to the page tree
// of the document's catalog. A document that is not loaded has no pages.
#include "pdf/core/PDDocument.h"
#include "pdf/page/PDCatalog.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDPageTree.h"

namespace rotulix::pdf {

TgtPDPage* TgtPDDocument::GetPage(int index) {
  return FCatalog ? FCatalog->GetPageTree()->GetPage(index) : nullptr;
}

int TgtPDDocument::GetPageCount() { return FCatalog ? FCatalog->GetPageTree()->GetCount() : 0; }

TgtPDDictionary* TgtPDDocument::GetPageBaseObject(int pageNumber) {
  return FCatalog ? FCatalog->GetPageTree()->GetPageBaseObject(pageNumber) : nullptr;
}

TgtPDPage* TgtPDDocument::GetPageByIndRef(const TgtPDIndirectRef& pageRef) {
  return FCatalog ? FCatalog->GetPageTree()->GetPageByIndRef(pageRef) : nullptr;
}

TgtPDPage* TgtPDDocument::CreatePage(int afterPage, const TgtPDRect& mediaBox) {
  return FCatalog ? FCatalog->GetPageTree()->CreatePage(afterPage, mediaBox) : nullptr;
}

void TgtPDDocument::DeletePage(int pageNumber) {
  if (FCatalog) FCatalog->GetPageTree()->DeletePage(pageNumber);
}

void TgtPDDocument::DeletePages(int firstPage, int lastPage) {
  if (FCatalog) FCatalog->GetPageTree()->DeletePages(firstPage, lastPage);
}

void TgtPDDocument::MovePage(int moveToAfterPage, int pageToMove) {
  if (FCatalog) FCatalog->GetPageTree()->MovePage(moveToAfterPage, pageToMove);
}

}  // namespace rotulix::pdf
