// The page operations of TgtPDDocument: each one hands over to the page tree
// of the document's catalog. A document that is not loaded has no pages, and
// neither has a saved one: a save frees the objects the page wrappers point
// to, so the document must be loaded again first.
#include "pdf/core/PDDictionary.h"
#include "pdf/document/FormFieldCopies.h"
#include "pdf/document/OptionalContentMerge.h"
#include "pdf/document/PDDocument.h"
#include "pdf/page/PDCatalog.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDPageImport.h"
#include "pdf/page/PDPageTree.h"

namespace rotulix::pdf {

namespace {

TgtPDPageTree* PageTreeOf(TgtPDCatalog* catalog, const TgtPDBaseDoc* baseDoc) {
  if (!catalog || !baseDoc || baseDoc->IsSaved()) return nullptr;
  return catalog->GetPageTree();
}

// The dictionaries of count pages of tree from page first on.
std::vector<TgtPDDictionary*> PageDicts(TgtPDPageTree& tree, int first, int count) {
  std::vector<TgtPDDictionary*> dicts;
  for (int page = first; page < first + count; ++page) {
    dicts.push_back(tree.GetPageBaseObject(page));
  }
  return dicts;
}

}  // namespace

TgtPDPage* TgtPDDocument::GetPage(int index) {
  TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get());
  return tree ? tree->GetPage(index) : nullptr;
}

int TgtPDDocument::GetPageCount() {
  TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get());
  return tree ? tree->GetCount() : 0;
}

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

int TgtPDDocument::AppendPageCopies(int firstPage, int numOfPages) {
  TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get());
  if (!tree) return 0;
  const int before = tree->GetCount();
  const int made = tree->AppendPageCopies(firstPage, numOfPages);
  // The copied widgets get fields of their own.
  if (TgtPDDictionary* catalog = FCatalog->GetCatalogDict(); catalog && made > 0) {
    CopyFormFieldsOfPageCopies(*FBaseDoc, *catalog, PageDicts(*tree, firstPage, made),
                               PageDicts(*tree, before + 1, made));
  }
  return made;
}

void TgtPDDocument::DeletePage(int pageNumber) {
  if (TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get())) tree->DeletePage(pageNumber);
}

void TgtPDDocument::DeletePages(int firstPage, int lastPage) {
  if (TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get())) {
    tree->DeletePages(firstPage, lastPage);
  }
}

void TgtPDDocument::MovePage(int moveToAfterPage, int pageToMove) {
  if (TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get())) {
    tree->MovePage(moveToAfterPage, pageToMove);
  }
}

void TgtPDDocument::InsertPages(int afterPage, TgtPDDocument& sourceDoc, int sourceStartPage,
                                int numOfPages, TgtPageInsertFlages insertFlags) {
  TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get());
  if (!tree || !PageTreeOf(sourceDoc.FCatalog.get(), sourceDoc.FBaseDoc.get())) return;
  TgtPDPageImport pages(FBaseDoc.get(), sourceDoc.FBaseDoc.get());
  TgtPDPageTree& sourceTree = *sourceDoc.FCatalog->GetPageTree();
  const int inserted =
      tree->InsertPages(afterPage, sourceTree, sourceStartPage, numOfPages, insertFlags, pages);
  if (inserted == 0) return;
  TgtPDDictionary* target = FCatalog->GetCatalogDict();
  const TgtPDDictionary* source = sourceDoc.FCatalog->GetCatalogDict();
  // Layers hidden in the source stay hidden on its pages here.
  if (target && source) MergeOptionalContent(*FBaseDoc, *target, *source, pages);
  // The imported widgets keep their fields, named apart from the target's.
  if (target && source) {
    CopyImportedFormFields(*FBaseDoc, *target, *sourceDoc.FBaseDoc, *source,
                           PageDicts(sourceTree, sourceStartPage, inserted), pages, afterPage == 0);
  }
  // Without a form of the target's, the source's request that viewers build
  // the field appearances travels, so imported widgets without appearances
  // still show.
  const auto* sourceForm = source ? source->LookUpAs<TgtPDDictionary>("AcroForm") : nullptr;
  TgtPDBaseObject* needAppearances = sourceForm ? sourceForm->LookUp("NeedAppearances") : nullptr;
  if (!target || !needAppearances || target->LookupRefObj("AcroForm")) return;
  TgtPDPageImport import(FBaseDoc.get(), sourceDoc.FBaseDoc.get());
  std::unique_ptr<TgtPDBaseObject> value = import.Duplicate(needAppearances);
  if (!value) return;
  auto form = std::make_unique<TgtPDDictionary>(FBaseDoc.get());
  form->Add("NeedAppearances", std::move(value));
  target->Add("AcroForm", std::move(form));
  target->SetIsChanged(true);
}

void TgtPDDocument::AppendPages(TgtPDDocument& sourceDoc, int sourceStartPage, int numOfPages,
                                TgtPageInsertFlages insertFlags) {
  InsertPages(GetPageCount(), sourceDoc, sourceStartPage, numOfPages, insertFlags);
}

void TgtPDDocument::ReplacePages(int startPage, TgtPDDocument& sourceDoc, int sourceStartPage,
                                 int numOfPages, bool mergeTextAnnots) {
  TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get());
  if (!tree || !PageTreeOf(sourceDoc.FCatalog.get(), sourceDoc.FBaseDoc.get())) return;
  tree->ReplacePages(startPage, *sourceDoc.FCatalog->GetPageTree(), sourceStartPage, numOfPages,
                     mergeTextAnnots);
}

void TgtPDDocument::RequestPages(int startPage, int numOfPages,
                                 const TgtRequestPagesEvent& requestPagesEvent) {
  if (TgtPDPageTree* tree = PageTreeOf(FCatalog.get(), FBaseDoc.get())) {
    tree->RequestPages(startPage, numOfPages, requestPagesEvent);
  }
}

}  // namespace rotulix::pdf
