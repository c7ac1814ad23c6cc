/*
 * Reads outline items by following one dictionary link at a time, and builds new ones by appending
 * to a parent's linked list of children. The views are cheap pairs of pointers, so copying one
 * still refers to the same dictionary. CopyOutlineItems joins both sides: it walks with GetFirst
 * and GetNext and hands each item to a callback together with the copy that is to be its parent.
 */
#include "pdf/document/PDBookmark.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDString.h"
#include "pdf/document/PDDocument.h"
#include "pdf/page/NamedDestinations.h"
#include "pdf/page/PDCatalog.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

namespace {

// The object needs a number of its own, so callers pass only indirect objects.
std::unique_ptr<TgtPDIndirectRef> RefTo(const TgtPDBaseObject& object) {
  return std::make_unique<TgtPDIndirectRef>(object.ObjNumber(), object.GenNumber());
}

}  // namespace

std::optional<TgtPDBookmark> TgtPDBookmark::GetRoot(TgtPDDocument& doc) {
  TgtPDCatalog* catalog = doc.GetCatalog();
  TgtPDDictionary* root = catalog ? catalog->GetBookmarkRoot() : nullptr;
  if (!root) return std::nullopt;
  return TgtPDBookmark(&doc, root);
}

std::optional<TgtPDBookmark> TgtPDBookmark::FindRoot(TgtPDDocument& doc) {
  TgtPDCatalog* catalog = doc.GetCatalog();
  TgtPDDictionary* catalogDict = catalog ? catalog->GetCatalogDict() : nullptr;
  auto* root = catalogDict ? catalogDict->LookUpAs<TgtPDDictionary>("Outlines") : nullptr;
  if (!root) return std::nullopt;
  return TgtPDBookmark(&doc, root);
}

// A link that is missing or leads to something other than a dictionary ends the chain instead of
// failing.
std::optional<TgtPDBookmark> TgtPDBookmark::Linked(const char* key) const {
  auto* linked = FDict ? FDict->LookUpAs<TgtPDDictionary>(key) : nullptr;
  if (!linked) return std::nullopt;
  return TgtPDBookmark(FDoc, linked);
}

std::optional<TgtPDBookmark> TgtPDBookmark::GetFirst() const {
  return Linked("First");
}

std::optional<TgtPDBookmark> TgtPDBookmark::GetNext() const {
  return Linked("Next");
}

std::string TgtPDBookmark::GetTitleBytes() const {
  const auto* title = FDict ? FDict->LookUpAs<TgtPDString>("Title") : nullptr;
  return title ? title->GetBytes() : std::string();
}

int TgtPDBookmark::GetDestPageNumber() const {
  if (!FDict || !FDoc) return 0;
  TgtPDBaseObject* dest = FDict->LookUp("Dest");
  // The action is consulted only when "Dest" is absent, and only a GoTo action names a page here.
  if (!dest) {
    const auto* action = FDict->LookUpAs<TgtPDDictionary>("A");
    if (action && action->LookUpName("S") == "GoTo") dest = action->LookUp("D");
  }
  TgtPDCatalog* catalog = FDoc->GetCatalog();
  TgtPDNamedDestinations named(catalog ? catalog->GetCatalogDict() : nullptr);
  const TgtPDArray* array = named.Explicit(dest);
  if (!array || array->GetLength() == 0) return 0;
  // The element is taken unresolved because the page is found by its reference; a destination that
  // gives a plain page number yields 0.
  TgtPDBaseObject* page = array->GetRefObj(0);
  if (!page || !page->IsIndirectRef()) return 0;
  const TgtPDPage* found = FDoc->GetPageByIndRef(*As<TgtPDIndirectRef>(page));
  return found ? found->GetPageNum() : 0;
}

// Needs a view with a document and an indirect dictionary, as neither is checked. Adding A and
// then B leaves "First" at A, "Last" at B, A's "Next" at B and B's "Prev" at A.
TgtPDBookmark TgtPDBookmark::AddChild(std::unique_ptr<TgtPDString> title,
                                      const TgtPDOutlineLook& look, const std::string& targetKey,
                                      std::unique_ptr<TgtPDBaseObject> target) {
  TgtPDBaseDoc* baseDoc = FDoc->GetBaseDoc();
  auto item = std::make_unique<TgtPDDictionary>(baseDoc, baseDoc->NewObjectNumber(), 0);
  item->SetIsChanged(true);
  // The collection takes ownership, so work goes on through the pointer it returns.
  auto* child = As<TgtPDDictionary>(baseDoc->AddToCollection(std::move(item)));

  child->Add("Parent", RefTo(*FDict));
  child->Add("Title", std::move(title));
  auto* last = FDict->LookUpAs<TgtPDDictionary>("Last");
  // A "Last" that points back at this item or is a direct dictionary cannot serve as a sibling.
  // The child is then treated as the first one, and "First" is overwritten below.
  if (last && last != FDict && !last->IsDirect()) {
    child->Add("Prev", RefTo(*last));
    last->SetKeyValue("Next", RefTo(*child));
    last->SetIsChanged(true);
  }
  auto colour = std::make_unique<TgtPDArray>(baseDoc);
  colour->Add(std::make_unique<TgtPDReal>(look.red));
  colour->Add(std::make_unique<TgtPDReal>(look.green));
  colour->Add(std::make_unique<TgtPDReal>(look.blue));
  child->Add("C", std::move(colour));
  child->Add("F", std::make_unique<TgtPDInteger>(look.flags));
  if (target) child->Add(targetKey, std::move(target));

  if (!last || last == FDict || last->IsDirect()) FDict->SetKeyValue("First", RefTo(*child));
  FDict->SetKeyValue("Last", RefTo(*child));
  FDict->SetIsChanged(true);
  return TgtPDBookmark(FDoc, child);
}

// Goes depth first, with one Level for each open depth. For A with child A1 and sibling B, the
// callback sees A, A1, B, so each parent's copy exists before its children are added.
void CopyOutlineItems(std::optional<TgtPDBookmark> first, const TgtPDBookmark& parent,
                      const TgtOutlineItemCopier& copyItem, const TgtPDDictionary* skipped) {
  struct Level {
    std::optional<TgtPDBookmark> next;  // the next sibling to copy
    TgtPDBookmark parent;               // the copy they go below
  };
  std::vector<Level> levels{{std::move(first), parent}};
  std::unordered_set<const TgtPDDictionary*> seen;
  if (skipped) seen.insert(skipped);
  while (!levels.empty()) {
    Level& level = levels.back();
    // Meeting a known item ends that whole sibling chain, which is what stops a loop in the links.
    if (!level.next || !seen.insert(level.next->GetDict()).second) {
      levels.pop_back();
      continue;
    }
    const TgtPDBookmark item = *level.next;
    // The sibling is stored before the push below, which may move the vector's elements and leave
    // the level reference dangling. For the same reason item is held by value.
    level.next = item.GetNext();
    TgtPDBookmark copy = copyItem(item, level.parent);
    levels.push_back({item.GetFirst(), copy});
  }
}

}  // namespace rotulix::pdf
