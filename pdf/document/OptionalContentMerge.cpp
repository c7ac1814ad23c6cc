/*
 * Walks the source's group list and, for each group, asks the page importer for its target
 * reference, lists that reference in the target and records the group's state there. Two
 * numberings are in play: source lists are searched with the source's object numbers, target lists
 * are written with the copy's numbers. The importer has to be the one that copied the pages, so
 * that the groups listed are the ones those pages refer to.
 */
#include "pdf/document/OptionalContentMerge.h"

#include <memory>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDName.h"
#include "pdf/page/PDPageImport.h"

namespace rotulix::pdf {

namespace {

// Whether array holds a reference to object number.
bool Holds(const TgtPDArray* array, std::uint32_t number) {
  // A missing list holds nothing, so an absent "ON" or "OFF" array can be passed in as null.
  if (!array) return false;
  for (std::size_t i = 0; i < array->GetLength(); ++i) {
    const auto* reference = As<TgtPDIndirectRef>(array->GetRefObj(i));
    if (reference && reference->ObjNumber() == number) return true;
  }
  return false;
}

// The dictionary or array under key, made (direct) when missing.
template <class T>
T& Own(TgtPDBaseDoc& doc, TgtPDDictionary& dict, const char* key) {
  // An entry of another type counts as missing too and is replaced. The dictionary owns what is
  // made, so the reference returned comes from a second lookup.
  if (T* found = dict.LookUpAs<T>(key)) return *found;
  dict.SetKeyValue(key, std::make_unique<T>(&doc));
  dict.SetIsChanged(true);
  return *dict.LookUpAs<T>(key);
}

void AddReference(TgtPDArray& array, std::uint32_t number) {
  if (Holds(&array, number)) return;
  array.Add(std::make_unique<TgtPDIndirectRef>(number, 0));
  array.SetIsChanged(true);
}

}  // namespace

void MergeOptionalContent(TgtPDBaseDoc& targetDoc, TgtPDDictionary& targetCatalog,
                          const TgtPDDictionary& sourceCatalog, TgtPDPageImport& import) {
  const auto* source = sourceCatalog.LookUpAs<TgtPDDictionary>("OCProperties");
  const auto* groups = source ? source->LookUpAs<TgtPDArray>("OCGs") : nullptr;
  // Leaving before the first Own call keeps empty optional-content entries out of a target that
  // needs none.
  if (!groups) return;
  const auto* defaults = source->LookUpAs<TgtPDDictionary>("D");
  const auto* baseState = defaults ? defaults->LookUpAs<TgtPDName>("BaseState") : nullptr;
  // Any base state but "OFF", or none, counts as on. With "OFF" and "ON" [5 0 R], group 5 is on
  // and group 7 off.
  const bool offUnlessOn = baseState && baseState->GetValue() == "OFF";
  const auto* offList = defaults ? defaults->LookUpAs<TgtPDArray>("OFF") : nullptr;
  const auto* onList = defaults ? defaults->LookUpAs<TgtPDArray>("ON") : nullptr;

  auto& target = Own<TgtPDDictionary>(targetDoc, targetCatalog, "OCProperties");
  auto& targetGroups = Own<TgtPDArray>(targetDoc, target, "OCGs");
  auto& targetDefaults = Own<TgtPDDictionary>(targetDoc, target, "D");
  const auto* targetBase = targetDefaults.LookUpAs<TgtPDName>("BaseState");
  const bool targetOffUnlessOn = targetBase && targetBase->GetValue() == "OFF";
  for (std::size_t i = 0; i < groups->GetLength(); ++i) {
    const auto* raw = As<TgtPDIndirectRef>(groups->GetRefObj(i));
    if (!raw) continue;
    const std::unique_ptr<TgtPDBaseObject> copy = import.Duplicate(groups->GetRefObj(i));
    const auto* copied = As<TgtPDIndirectRef>(copy.get());
    if (!copied) continue;
    AddReference(targetGroups, copied->ObjNumber());
    const bool off =
        offUnlessOn ? !Holds(onList, raw->ObjNumber()) : Holds(offList, raw->ObjNumber());
    // An entry is written only where the state differs from the target's own base: an off group
    // goes into "OFF" when that base is on, and needs no entry when it is "OFF".
    if (off && !targetOffUnlessOn) {
      AddReference(Own<TgtPDArray>(targetDoc, targetDefaults, "OFF"), copied->ObjNumber());
    } else if (!off && targetOffUnlessOn) {
      AddReference(Own<TgtPDArray>(targetDoc, targetDefaults, "ON"), copied->ObjNumber());
    }
    // The group is appended at the top level of an existing "Order"; the array is not made when
    // the target has none.
    if (auto* order = targetDefaults.LookUpAs<TgtPDArray>("Order")) {
      AddReference(*order, copied->ObjNumber());
    }
  }
  target.SetIsChanged(true);
  targetDefaults.SetIsChanged(true);
  targetCatalog.SetIsChanged(true);
}

}  // namespace rotulix::pdf
