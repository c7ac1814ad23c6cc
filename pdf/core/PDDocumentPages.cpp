// The page operations of TgtPDDocument: each one hands over to the page tree
// of the document's catalog. A document that is not loaded has no pages, and
// neither has a saved one: a save frees the objects the page wrappers point
// to, so the document must be loaded again first.
#include "pdf/core/PDDocument.h"
#include "pdf/page/PDCatalog.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDPageTree.h"

namespace rotulix::pdf {

namespace {

// The gate for the page operations: null means there are no pages to work on, and callers then
// return null or 0 or do nothing. IsSaved matters because GetBaseDoc hands out the base document,
// which can be saved directly while FCatalog is still set.
TgtPDPageTree* PageTreeOf(TgtPDCatalog* catalog, const TgtPDBaseDoc* baseDoc) {
  if (!catalog || !baseDoc || baseDoc->IsSaved()) return nullptr;
  return catalog->GetPageTree();
}

}  // namespace

TgtPDPage* TgtPDDocument::GetPage(int index) {
  TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get());
  return tree ? tree->GetPage(index) : nullptr;
}

// SaveDocument refuses to write when this is 0, and AppendPages uses it as the insert position.
int TgtPDDocument::GetPageCount() {
  TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get());
  return tree ? tree->GetCount() : 0;
}

// Gives the page's dictionary, where GetPage gives the wrapper over it.
TgtPDDictionary* TgtPDDocument::GetPageBaseObject(int pageNumber) {
  TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get());
  return tree ? tree->GetPageBaseObject(pageNumber) : nullptr;
}

TgtPDPage* TgtPDDocument::GetPageByIndRef(const TgtPDIndirectRef& pageRef) {
  TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get());
  return tree ? tree->GetPageByIndRef(pageRef) : nullptr;
}

TgtPDPage* TgtPDDocument::CreatePage(int afterPage, const TgtPDRect& mediaBox) {
  TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get());
  return tree ? tree->CreatePage(afterPage, mediaBox) : nullptr;
}

void TgtPDDocument::DeletePage(int pageNumber) {
  if (TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get())) tree->DeletePage(pageNumber);
}

void TgtPDDocument::DeletePages(int firstPage, int lastPage) {
  if (TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get())) {
    tree->DeletePages(firstPage, lastPage);
  }
}

// The destination comes first and the page to move second, in the page tree's order too.
void TgtPDDocument::MovePage(int moveToAfterPage, int pageToMove) {
  if (TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get())) {
    tree->MovePage(moveToAfterPage, pageToMove);
  }
}

}  // namespace rotulix::pdf
