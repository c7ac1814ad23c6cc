/*
 * Rewrites link targets and named destinations so that copied pages refer to each other instead of
 * to their originals. Remap does the central work: it resolves a destination through FNames and
 * swaps the page number using FPages. RestoreImportedDestinations serves copies between documents,
 * MendCopiedAnnotations copies within one. Both fill the whole page map before remapping anything,
 * because a page may link to a later page of the batch.
 */
#include "pdf/page/DestinationCopies.h"

#include <algorithm>
#include <exception>
#include <string>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDString.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDPageImport.h"

namespace rotulix::pdf {

namespace {

// Kinds that hold no reference to another object, so a clone can stand in another document without
// dragging anything along.
bool IsScalar(const TgtPDBaseObject& object) {
  return object.IsBoolean() || object.IsInteger() || object.IsReal() || object.IsName() ||
         object.IsNull();
}

// The "A" of an annotation when it is a GoTo action.
TgtPDDictionary* GoToActionOf(const TgtPDDictionary& annotation) {
  auto* action = annotation.LookUpAs<TgtPDDictionary>("A");
  return action && action->LookUpName("S") == "GoTo" ? action : nullptr;
}

}  // namespace

// An unreadable catalog costs only the named destinations; explicit arrays can still be remapped
// without it.
TgtPDDictionary* CatalogOf(TgtPDBaseDoc& doc) {
  try {
    return doc.GetDocRoot();
  } catch (const std::exception&) {
    return nullptr;
  }
}

TgtDestinationCopies::TgtDestinationCopies(const TgtPDDictionary* sourceCatalog,
                                           TgtPDBaseDoc* targetDoc, TgtPageCopyNumbers pages)
    : FNames(sourceCatalog), FTarget(targetDoc), FPages(std::move(pages)) {}

// The page must be a reference to a page of the batch, the rest (the fit
// and its numbers) plain values; anything else is no destination to copy.
std::unique_ptr<TgtPDArray> TgtDestinationCopies::Remap(TgtPDBaseObject* dest) {
  const TgtPDArray* source = FNames.Explicit(dest);
  if (!source || source->GetLength() == 0) return nullptr;
  const TgtPDBaseObject* page = source->GetRefObj(0);
  if (!page || !page->IsIndirectRef()) return nullptr;
  // With a map of 12 to 40, [12 0 R /XYZ 0 700 null] becomes [40 0 R /XYZ 0 700 null]. A plain
  // page index in first place is no reference and was refused above.
  const auto copy = FPages.find(page->ObjNumber());
  if (copy == FPages.end()) return nullptr;
  auto remapped = std::make_unique<TgtPDArray>(FTarget);
  remapped->Add(std::make_unique<TgtPDIndirectRef>(copy->second, 0));
  for (std::size_t i = 1; i < source->GetLength(); ++i) {
    const TgtPDBaseObject* value = source->Get(i);
    if (!value || !IsScalar(*value)) return nullptr;
    auto element = value->Clone();
    // The clone sits inline in the new array, so it must not carry the number of an indirect
    // object.
    element->SetObjNumber(TgtPDBaseObject::kDirectObject);
    element->SetGenNumber(0);
    remapped->Add(std::move(element));
  }
  return remapped;
}

void TgtDestinationCopies::SetDestination(TgtPDDictionary& holder, std::string_view key,
                                          TgtPDBaseObject* sourceDest) {
  // The new array is complete before holder is touched: sourceDest may be holder's own current
  // value, as in MendAnnotationCopy, and replacing the key first could destroy it.
  if (auto remapped = Remap(sourceDest)) {
    holder.SetKeyValue(key, std::move(remapped));
  } else {
    holder.Remove(key);
  }
  holder.SetIsChanged(true);
}

void TgtDestinationCopies::MendAnnotationCopy(TgtPDDictionary& annotation) {
  // The raw entry is tested, not what it resolves to, so a Dest that refers to nothing is still
  // removed.
  if (annotation.LookupRefObj("Dest")) {
    SetDestination(annotation, "Dest", annotation.LookUp("Dest"));
  }
  const TgtPDDictionary* action = GoToActionOf(annotation);
  if (!action) return;
  // The original keeps its action; the copy gets one of its own.
  auto own = std::make_unique<TgtPDDictionary>(FTarget);
  own->Assign(*action);
  // When D remaps to nothing, the copy keeps its GoTo action without a D.
  SetDestination(*own, "D", action->LookUp("D"));
  annotation.SetKeyValue("A", std::move(own));
  annotation.SetIsChanged(true);
}

void TgtDestinationCopies::ReplaceNamedDestinations(TgtPDDictionary& targetCatalog) {
  // The maps hold plain pointers to the source's objects, which must stay alive until both loops
  // below are done.
  const TgtPDNamedDestinations::TgtAll all = FNames.All();
  targetCatalog.Remove("Dests");
  auto byName = std::make_unique<TgtPDDictionary>(FTarget);
  for (const auto& [name, dest] : all.byName) {
    if (auto remapped = Remap(dest)) byName->Add(name, std::move(remapped));
  }
  if (byName->GetLength() > 0) targetCatalog.Add("Dests", std::move(byName));

  std::vector<std::string> keys;
  keys.reserve(all.byString.size());
  for (const auto& entry : all.byString) keys.push_back(entry.first);
  // Readers search a name tree by key order, and the hash map has none. The comparison is by
  // unsigned bytes, so 0xE9 sorts after "z".
  std::sort(keys.begin(), keys.end());
  auto pairs = std::make_unique<TgtPDArray>(FTarget);
  for (const std::string& key : keys) {
    // The key is added only once its destination exists; otherwise keys and values would fall out
    // of step in the flat array.
    if (auto remapped = Remap(all.byString.at(key))) {
      pairs->Add(std::make_unique<TgtPDString>(key, false));
      pairs->Add(std::move(remapped));
    }
  }
  auto* names = targetCatalog.LookUpAs<TgtPDDictionary>("Names");
  if (names) {
    // Only Dests goes; other trees under Names, such as embedded files, stay.
    names->Remove("Dests");
    names->SetIsChanged(true);
  }
  if (pairs->GetLength() > 0) {
    if (!names) {
      targetCatalog.Add("Names", std::make_unique<TgtPDDictionary>(FTarget));
      names = targetCatalog.LookUpAs<TgtPDDictionary>("Names");
    }
    // This single node is also the root of the tree, so it needs no Limits entry.
    auto leaf = std::make_unique<TgtPDDictionary>(FTarget);
    leaf->Add("Names", std::move(pairs));
    names->Add("Dests", std::move(leaf));
  }
  targetCatalog.SetIsChanged(true);
}

void RestoreImportedDestinations(const TgtPDPageImport& import,
                                 const std::vector<TgtPDPage*>& pages, TgtPDBaseDoc& sourceDoc,
                                 TgtPDBaseDoc& targetDoc) {
  if (import.LeftOutDestinations().empty()) return;
  TgtPageCopyNumbers copies;
  for (const TgtPDPage* page : pages) {
    const TgtPDDictionary* dict = page ? page->GetPageDict() : nullptr;
    if (!dict) continue;
    // Zero means the page has no copy in this import; links to it are then dropped.
    if (const std::uint32_t copy = import.CopyNumberOf(*dict)) copies[dict->ObjNumber()] = copy;
  }
  TgtDestinationCopies destinations(CatalogOf(sourceDoc), &targetDoc, std::move(copies));
  for (const auto& leftOut : import.LeftOutDestinations()) {
    destinations.SetDestination(*leftOut.copy, leftOut.key, leftOut.source->LookUp(leftOut.key));
  }
}

void MendCopiedAnnotations(const std::vector<std::pair<TgtPDDictionary*, TgtPDDictionary*>>& pages,
                           TgtPDBaseDoc& doc) {
  TgtPageCopyNumbers copies;
  // Both pointers of each pair are used unchecked and must not be null.
  for (const auto& [original, copy] : pages) copies[original->ObjNumber()] = copy->ObjNumber();
  TgtDestinationCopies destinations(CatalogOf(doc), &doc, std::move(copies));
  for (const auto& [original, copy] : pages) {
    const auto* annots = copy->LookUpAs<TgtPDArray>("Annots");
    for (std::size_t i = 0; annots && i < annots->GetLength(); ++i) {
      if (auto* annotation = As<TgtPDDictionary>(annots->Get(i))) {
        destinations.MendAnnotationCopy(*annotation);
      }
    }
  }
}

}  // namespace rotulix::pdf
