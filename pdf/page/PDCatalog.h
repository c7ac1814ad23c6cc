#pragma once

#include <memory>

#include "pdf/core/PDElement.h"

namespace rotulix::pdf {

class TgtPDDictionary;
class TgtPDBaseDoc;
class TgtPDPage;
class TgtPDPageTree;

// A view over the document catalog: hands out the page tree and the
// outline root, both made on first request and owned here.
class TgtPDCatalog : public TgtPDElement {
 public:
  TgtPDCatalog(TgtPDDictionary* catalogDict, TgtPDBaseDoc* baseDoc);
  ~TgtPDCatalog() override;
  TgtPDCatalog(const TgtPDCatalog&) = delete;
  TgtPDCatalog& operator=(const TgtPDCatalog&) = delete;

  TgtPDDictionary* GetCatalogDict() const;

  // The tree over the catalog's "Pages" (a tree without pages when the
  // catalog has none).
  TgtPDPageTree* GetPageTree();
  TgtPDPage* GetPage(int pageNumber);

  // The outline dictionary. A catalog without one (or whose "Outlines" is
  // not a dictionary) gets a new empty dictionary as a new indirect object,
  // referred to by "Outlines". nullptr only for a catalog without dictionary.
  TgtPDDictionary* GetBookmarkRoot();

  // Before a save: writes the page tree back when it was read.
  void Update() override;

 private:
  std::unique_ptr<TgtPDPageTree> FPageTree;
  TgtPDDictionary* FBookmarkRoot = nullptr;  // belongs to the document
};

}  // namespace rotulix::pdf
