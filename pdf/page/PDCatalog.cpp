#include "pdf/page/PDCatalog.h"

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDWarning.h"
#include "pdf/page/PDPageTree.h"

namespace rotulix::pdf {

namespace {

// Registers dict's entries as a new indirect object (a new wrapper over the
// same entries, so objects held inside stay where they are) and returns it.
TgtPDDictionary* AddAsIndirect(TgtPDBaseDoc& doc, const TgtPDDictionary& dict) {
  const std::uint32_t number = doc.NewObjectNumber();
  auto indirect = std::make_unique<TgtPDDictionary>(dict.SharedDict(), number, 0);
  indirect->SetIsChanged(true);
  return As<TgtPDDictionary>(doc.AddToCollection(std::move(indirect)));
}

std::unique_ptr<TgtPDIndirectRef> RefTo(const TgtPDBaseObject& object) {
  return std::make_unique<TgtPDIndirectRef>(object.ObjNumber(), object.GenNumber());
}

// A catalog whose "Pages" is a page itself: other readers open it as a
// document of that one page, so a tree node is made to hold it.
TgtPDDictionary* TreeOfOnePage(TgtPDBaseDoc& doc, TgtPDDictionary& catalog,
                               TgtPDDictionary& page) {
  auto node = std::make_unique<TgtPDDictionary>(&doc, doc.NewObjectNumber(), 0);
  node->Add("Type", std::make_unique<TgtPDName>("Pages"));
  auto kids = std::make_unique<TgtPDArray>(&doc);
  kids->Add(RefTo(page));
  node->Add("Kids", std::move(kids));
  node->Add("Count", std::make_unique<TgtPDInteger>(1));
  node->SetIsChanged(true);
  auto* added = As<TgtPDDictionary>(doc.AddToCollection(std::move(node)));
  page.SetKeyValue("Parent", RefTo(*added));
  page.SetIsChanged(true);
  catalog.SetKeyValue("Pages", RefTo(*added));
  catalog.SetIsChanged(true);
  doc.Warn({TgtPDWarning::Kind::kPageTreeMended, page.ObjNumber(), doc.FileOffsetOf(page.ObjNumber()),
            "page tree: the catalog's /Pages is a page; read as a tree of that one page"});
  return added;
}

}  // namespace

TgtPDCatalog::TgtPDCatalog(TgtPDDictionary* catalogDict, TgtPDBaseDoc* baseDoc)
    : TgtPDElement(catalogDict, baseDoc, nullptr) {}

TgtPDCatalog::~TgtPDCatalog() = default;

TgtPDDictionary* TgtPDCatalog::GetCatalogDict() const { return As<TgtPDDictionary>(FBaseObject); }

TgtPDPageTree* TgtPDCatalog::GetPageTree() {
  if (!FPageTree) {
    TgtPDDictionary* catalog = GetCatalogDict();
    TgtPDDictionary* root = catalog ? catalog->LookUpAs<TgtPDDictionary>("Pages") : nullptr;
    if (root && root->IsDirect() && FParentDoc) {
      // Pages refer to their root through "Parent", so the root must be an
      // indirect object.
      root = AddAsIndirect(*FParentDoc, *root);
      catalog->SetKeyValue("Pages", RefTo(*root));
    }
    if (root && root->IsDict("Page") && !root->LookupRefObj("Kids") && FParentDoc) {
      root = TreeOfOnePage(*FParentDoc, *catalog, *root);
    }
    FPageTree = std::make_unique<TgtPDPageTree>(root, FParentDoc, this);
  }
  return FPageTree.get();
}

TgtPDPage* TgtPDCatalog::GetPage(int pageNumber) { return GetPageTree()->GetPage(pageNumber); }

TgtPDDictionary* TgtPDCatalog::GetBookmarkRoot() {
  if (!FBookmarkRoot) {
    TgtPDDictionary* catalog = GetCatalogDict();
    if (!catalog) return nullptr;
    FBookmarkRoot = catalog->LookUpAs<TgtPDDictionary>("Outlines");
    if (!FBookmarkRoot && FParentDoc) {
      auto outlines =
          std::make_unique<TgtPDDictionary>(FParentDoc, FParentDoc->NewObjectNumber(), 0);
      FBookmarkRoot = As<TgtPDDictionary>(FParentDoc->AddToCollection(std::move(outlines)));
      catalog->SetKeyValue("Outlines", RefTo(*FBookmarkRoot));
    }
  }
  return FBookmarkRoot;
}

void TgtPDCatalog::Update() {
  // The tree is looked at even when nobody asked for pages: a damaged one
  // is written back mended.
  if (TgtPDPageTree* tree = GetPageTree()) tree->Update();
}

}  // namespace rotulix::pdf
