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
#include "pdf/page/PDCatalog.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

namespace {

std::unique_ptr<TgtPDIndirectRef> RefTo(const TgtPDBaseObject& object) {
  return std::make_unique<TgtPDIndirectRef>(object.ObjNumber(), object.GenNumber());
}

// The text a destination is named by: a name (in "Dests") or a string (in
// the "Names" tree).
std::optional<std::string> DestinationName(const TgtPDBaseObject& dest) {
  if (const auto* name = As<TgtPDName>(&dest)) return name->GetValue();
  if (const auto* text = As<TgtPDString>(&dest)) return text->GetBytes();
  return std::nullopt;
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
  if (!dest) {
    const auto* action = FDict->LookUpAs<TgtPDDictionary>("A");
    if (action && action->LookUpName("S") == "GoTo") dest = action->LookUp("D");
  }
  const auto* array = As<TgtPDArray>(DestinationOf(dest, 0));
  if (!array || array->GetLength() == 0) return 0;
  TgtPDBaseObject* page = array->GetRefObj(0);
  if (!page || !page->IsIndirectRef()) return 0;
  const TgtPDPage* found = FDoc->GetPageByIndRef(*As<TgtPDIndirectRef>(page));
  return found ? found->GetPageNum() : 0;
}

// The explicit destination (an array) that dest stands for: dest itself, the
// "D" of a destination dictionary, or what a name refers to.
TgtPDBaseObject* TgtPDBookmark::DestinationOf(TgtPDBaseObject* dest, int depth) const {
  if (!dest || depth > 2) return nullptr;
  if (dest->IsArray()) return dest;
  if (const auto* dict = As<TgtPDDictionary>(dest))
    return DestinationOf(dict->LookUp("D"), depth + 1);
  if (const auto name = DestinationName(*dest)) {
    return DestinationOf(LookUpNamedDest(*name), depth + 1);
  }
  return nullptr;
}

// A named destination: from the catalog's "Dests" dictionary, else from
// the "Dests" name tree under "Names", searched without recursion; a node
// met twice is not searched again.
TgtPDBaseObject* TgtPDBookmark::LookUpNamedDest(const std::string& name) const {
  TgtPDCatalog* catalog = FDoc->GetCatalog();
  TgtPDDictionary* catalogDict = catalog ? catalog->GetCatalogDict() : nullptr;
  if (!catalogDict) return nullptr;
  if (const auto* dests = catalogDict->LookUpAs<TgtPDDictionary>("Dests")) {
    if (TgtPDBaseObject* found = dests->LookUp(name)) return found;
  }
  const auto* names = catalogDict->LookUpAs<TgtPDDictionary>("Names");
  auto* tree = names ? names->LookUpAs<TgtPDDictionary>("Dests") : nullptr;
  if (!tree) return nullptr;

  std::vector<std::pair<TgtPDDictionary*, int>> pending{{tree, 0}};
  std::unordered_set<const TgtPDDictionary*> seen;
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (!seen.insert(node).second) continue;
    if (const auto* pairs = node->LookUpAs<TgtPDArray>("Names")) {
      for (std::size_t i = 0; i + 1 < pairs->GetLength(); i += 2) {
        const TgtPDBaseObject* key = pairs->Get(i);
        const auto keyName = key ? DestinationName(*key) : std::nullopt;
        if (keyName && *keyName == name) return pairs->Get(i + 1);
      }
    }
    const auto* kids = node->LookUpAs<TgtPDArray>("Kids");
    if (!kids || depth >= kMaxNameTreeDepth) continue;
    for (std::size_t i = kids->GetLength(); i-- > 0;) {
      if (auto* kid = As<TgtPDDictionary>(kids->Get(i))) pending.emplace_back(kid, depth + 1);
    }
  }
  return nullptr;
}

TgtPDBookmark TgtPDBookmark::AddChild(std::unique_ptr<TgtPDString> title,
                                      const TgtPDOutlineLook& look, const std::string& targetKey,
                                      std::unique_ptr<TgtPDBaseObject> target) {
  TgtPDBaseDoc* baseDoc = FDoc->GetBaseDoc();
  auto item = std::make_unique<TgtPDDictionary>(baseDoc, baseDoc->NewObjectNumber(), 0);
  item->SetIsChanged(true);
  auto* child = As<TgtPDDictionary>(baseDoc->AddToCollection(std::move(item)));

  child->Add("Parent", RefTo(*FDict));
  child->Add("Title", std::move(title));
  auto* last = FDict->LookUpAs<TgtPDDictionary>("Last");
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

}  // namespace rotulix::pdf
