/*
 * Keeps a PDF dictionary as a flat list of key and value entries and finds keys in it by binary
 * search. The list sits behind a shared pointer, so several wrappers can work on the same entries.
 * New entries go to the end, and a lookup by key first sorts them in, so even a const lookup can
 * move entries: an index into the list holds only until the next lookup that has something to
 * sort. Lookups come in two forms, one giving the stored object itself and one passing it through
 * ResolveReference with the parent document.
 */
#include "pdf/core/PDDictionary.h"

#include <algorithm>
#include <cmath>

#include "pdf/core/ObjectCopy.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDTokens.h"

namespace rotulix::pdf {

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EntryLess(const TgtDict::Entry& a, const TgtDict::Entry& b) {
  return DictKeyLess(a.key, b.key);
}

}  // namespace

// Compares in three stages: the case-folded common prefix, then the length, then the raw bytes.
// "Type" and "type" tie in the first two, and since 't' (116) is greater than 'T' (84), "type"
// sorts first. Only identical bytes compare as neither less nor greater, which Find relies on.
bool DictKeyLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 128 up sort after ASCII whether or not char is signed.
    const auto fa = static_cast<unsigned char>(FoldCase(a[i]));
    const auto fb = static_cast<unsigned char>(FoldCase(b[i]));
    if (fa != fb) return fa < fb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Equal but for case: the first difference decides, lowercase first.
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] > b[i];
  }
  return false;
}

// Sorts only the tail added since the last call and merges it in: with 5 entries and FSortedCount
// 3, entries 3 and 4 are sorted, then merged with the first three.
void TgtDict::Sort() {
  if (FSortedCount == FEntries.size()) return;
  // Stable, so duplicates keep their insertion order and the last one added
  // is the one a lookup finds.
  const auto middle = FEntries.begin() + static_cast<std::ptrdiff_t>(FSortedCount);
  std::stable_sort(middle, FEntries.end(), EntryLess);
  std::inplace_merge(FEntries.begin(), middle, FEntries.end(), EntryLess);
  FSortedCount = FEntries.size();
}

std::ptrdiff_t TgtDict::Find(std::string_view key) {
  Sort();
  // upper_bound stops at the first entry greater than the key, so the entry before it is the last
  // of any duplicates, or a different key when there is no match.
  const auto it = std::upper_bound(FEntries.begin(), FEntries.end(), key,
                                   [](std::string_view k, const Entry& e) {
                                     return DictKeyLess(k, e.key);
                                   });
  if (it == FEntries.begin() || std::prev(it)->key != key) return -1;
  return std::prev(it) - FEntries.begin();
}

TgtPDDictionary::TgtPDDictionary(TgtPDBaseDoc* parentDoc)
    : FDict(std::make_shared<TgtDict>(parentDoc)) {
  FIsChanged = true;
}

TgtPDDictionary::TgtPDDictionary(TgtPDBaseDoc* parentDoc, std::uint32_t objNumber,
                                 std::uint32_t genNumber)
    : TgtPDBaseObject(objNumber, genNumber), FDict(std::make_shared<TgtDict>(parentDoc)) {
  FIsChanged = true;
}

// Wraps an existing entry list, so changes made here show in the other wrappers of that list;
// FIsChanged, though, belongs to this wrapper alone. A null list is replaced by an empty one
// without a parent document.
TgtPDDictionary::TgtPDDictionary(std::shared_ptr<TgtDict> dict)
    : FDict(dict ? std::move(dict) : std::make_shared<TgtDict>()) {
  FIsChanged = true;
}

TgtPDDictionary::TgtPDDictionary(std::shared_ptr<TgtDict> dict, std::uint32_t objNumber,
                                 std::uint32_t genNumber)
    : TgtPDBaseObject(objNumber, genNumber),
      FDict(dict ? std::move(dict) : std::make_shared<TgtDict>()) {
  FIsChanged = true;
}

// "Types" counts only when "Type" gives no object; a "Type" with another name answers false at
// once.
bool TgtPDDictionary::IsDict(std::string_view dictType) const {
  const TgtPDBaseObject* type = LookUp("Type");
  if (!type) type = LookUp("Types");
  return type && type->IsName(dictType);
}

void TgtPDDictionary::Add(const TgtPDName& key, std::unique_ptr<TgtPDBaseObject> value) {
  Add(key.GetValue(), std::move(value));
}

// Appends without looking for an existing key, so a repeated key becomes a duplicate that hides
// the earlier one. Null values are dropped because CloneDict, Assign and WriteDirect dereference
// the values unchecked.
void TgtPDDictionary::Add(std::string key, std::unique_ptr<TgtPDBaseObject> value) {
  if (!value) return;
  FDict->FEntries.push_back({std::move(key), std::move(value)});
  SetIsChanged(true);
}

// Takes out one entry, the last with this key; an earlier duplicate then becomes the one a lookup
// finds.
void TgtPDDictionary::Remove(std::string_view key) {
  const std::ptrdiff_t index = FDict->Find(key);
  if (index < 0) return;
  FDict->FEntries.erase(FDict->FEntries.begin() + index);
  // Find has sorted the whole list, so the count equals the old size and must shrink with it. Left
  // at 5 after going from 5 entries to 4, it would match the size again after one Add, and Sort
  // would skip the unsorted newcomer.
  FDict->FSortedCount = std::min(FDict->FSortedCount, FDict->FEntries.size());
  SetIsChanged(true);
}

// The new entry goes to the end, so it wins over earlier duplicates. A null value amounts to a
// plain Remove.
void TgtPDDictionary::SetKeyValue(std::string_view key, std::unique_ptr<TgtPDBaseObject> value) {
  Remove(key);
  Add(std::string(key), std::move(value));
  SetIsChanged(true);
}

TgtPDBaseObject* TgtPDDictionary::LookupRefObj(std::string_view key) const {
  const std::ptrdiff_t index = FDict->Find(key);
  return index < 0 ? nullptr : FDict->FEntries[static_cast<std::size_t>(index)].value.get();
}

TgtPDBaseObject* TgtPDDictionary::LookUp(std::string_view key) const {
  return ResolveReference(LookupRefObj(key), FDict->FParentDoc);
}

std::unique_ptr<TgtPDBaseObject> TgtPDDictionary::LookUpClone(std::string_view key) const {
  const TgtPDBaseObject* object = LookUp(key);
  return object ? object->Clone() : std::make_unique<TgtPDNull>();
}

std::unique_ptr<TgtPDBaseObject> TgtPDDictionary::LookupRefObjClone(std::string_view key) const {
  const TgtPDBaseObject* object = LookupRefObj(key);
  return object ? object->Clone() : std::make_unique<TgtPDNull>();
}

std::int64_t TgtPDDictionary::LookUpInteger(std::string_view key, std::int64_t fallback) const {
  const TgtPDBaseObject* object = LookUp(key);
  if (const auto* integer = As<TgtPDInteger>(object)) return integer->GetValue();
  if (const auto* real = As<TgtPDReal>(object)) {
    const double v = real->GetValue();
    // 3.0 gives 3, while 3.5, NaN and infinities give the fallback. The bound lies just below 2^63
    // (about 9.22e18), so the cast cannot overflow.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e18) {
      return static_cast<std::int64_t>(v);
    }
  }
  return fallback;
}

std::string TgtPDDictionary::LookUpName(std::string_view key) const {
  const auto* name = As<TgtPDName>(LookUp(key));
  return name ? name->GetValue() : std::string();
}

const std::string* TgtPDDictionary::GetKey(std::size_t index) const {
  return index < FDict->FEntries.size() ? &FDict->FEntries[index].key : nullptr;
}

void TgtPDDictionary::SetKey(std::size_t index, std::string key) {
  if (index >= FDict->FEntries.size()) return;
  FDict->FEntries[index].key = std::move(key);
  // The new key may belong anywhere, so the whole list counts as unsorted until the next lookup.
  FDict->FSortedCount = 0;
}

TgtPDBaseObject* TgtPDDictionary::GetValueRefObj(std::size_t index) const {
  return index < FDict->FEntries.size() ? FDict->FEntries[index].value.get() : nullptr;
}

TgtPDBaseObject* TgtPDDictionary::GetValue(std::size_t index) const {
  return ResolveReference(GetValueRefObj(index), FDict->FParentDoc);
}

std::unique_ptr<TgtPDBaseObject> TgtPDDictionary::SetValue(
    std::size_t index, std::unique_ptr<TgtPDBaseObject> value) {
  // A refused value goes back to the caller, so a result equal to the argument means nothing was
  // replaced.
  if (index >= FDict->FEntries.size() || !value) return value;
  std::swap(FDict->FEntries[index].value, value);
  return value;
}

void TgtPDDictionary::GetIndirectRefs(std::vector<TgtPDIndirectRef*>& refs) const {
  for (const auto& entry : FDict->FEntries) CollectIndirectRefs(entry.value.get(), refs);
}

// The copy has its own entry list but keeps the parent document and the object and generation
// numbers.
std::unique_ptr<TgtPDDictionary> TgtPDDictionary::CloneDict() const {
  auto copy = std::make_unique<TgtPDDictionary>(FDict->FParentDoc, FObjNumber, FGenNumber);
  auto& entries = copy->FDict->FEntries;
  entries.reserve(FDict->FEntries.size());
  for (const auto& entry : FDict->FEntries) entries.push_back({entry.key, entry.value->Clone()});
  copy->FDict->Sort();
  copy->FRetainObjNumber = FRetainObjNumber;
  CopyFlagsTo(*copy, true, false);
  return copy;
}

std::unique_ptr<TgtPDBaseObject> TgtPDDictionary::Clone() const { return CloneDict(); }

void TgtPDDictionary::Assign(const TgtPDBaseObject& source) {
  TgtPDBaseObject::Assign(source);
  const auto* other = As<TgtPDDictionary>(&source);
  // With a shared list the loop would append to the vector it is walking and invalidate its own
  // iterators.
  if (!other || other->FDict == FDict) return;
  for (const auto& entry : other->FDict->FEntries) {
    // Existing entries stay; where keys coincide, the copied entry comes later and wins the
    // lookup.
    FDict->FEntries.push_back({entry.key, CopyObject(*entry.value, FDict->FParentDoc)});
  }
}

// Writes entries in their present order without sorting, so file order survives if no lookup came
// before. Keys are stored decoded and are encoded again here.
void TgtPDDictionary::WriteDirect(std::string& out, TgtPDSaveContext* xref) const {
  out += "<<";
  for (const auto& entry : FDict->FEntries) {
    out.push_back('/');
    out += EncodeName(entry.key);
    out.push_back(' ');
    entry.value->WriteDirect(out, xref);
    out.push_back(' ');
  }
  out += ">>";
}

}  // namespace rotulix::pdf
