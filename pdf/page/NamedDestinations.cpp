/*
 * Resolves destination names to the objects a catalog stores for them. LookUp asks the Dests
 * dictionary and then the index that TreeIndex builds from the name tree; Explicit repeats such
 * steps until it reaches an array. The index is built once and holds plain pointers, so later
 * changes to the tree are not seen.
 */
#include "pdf/page/NamedDestinations.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDString.h"

namespace rotulix::pdf {

namespace {

// A name or a string that names a destination through another one: the
// chain name -> dictionary -> "D" -> name ends after this many steps.
constexpr int kMaxIndirections = 2;

}  // namespace

// Names and strings yield the same kind of key, so a string can also match an entry of the Dests
// dictionary.
std::optional<std::string> DestinationName(const TgtPDBaseObject& dest) {
  if (const auto* name = As<TgtPDName>(&dest)) return name->GetValue();
  if (const auto* text = As<TgtPDString>(&dest)) return text->GetBytes();
  return std::nullopt;
}

TgtPDBaseObject* TgtPDNamedDestinations::LookUp(const std::string& name) {
  if (!FCatalog) return nullptr;
  if (const auto* dests = FCatalog->LookUpAs<TgtPDDictionary>("Dests")) {
    if (TgtPDBaseObject* found = dests->LookUp(name)) return found;
  }
  const auto& tree = TreeIndex();
  const auto found = tree.find(name);
  return found == tree.end() ? nullptr : found->second;
}

TgtPDArray* TgtPDNamedDestinations::Explicit(TgtPDBaseObject* dest) {
  // Three rounds at most: a string is looked up in round 0, its dictionary opened in round 1, the
  // array returned in round 2. A failed lookup makes dest null and ends the loop.
  for (int step = 0; dest && step <= kMaxIndirections; ++step) {
    if (auto* array = As<TgtPDArray>(dest)) return array;
    if (const auto* dict = As<TgtPDDictionary>(dest)) {
      dest = dict->LookUp("D");
    } else if (const auto name = DestinationName(*dest)) {
      dest = LookUp(*name);
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

TgtPDNamedDestinations::TgtAll TgtPDNamedDestinations::All() {
  TgtAll all;
  if (!FCatalog) return all;
  if (const auto* dests = FCatalog->LookUpAs<TgtPDDictionary>("Dests")) {
    for (std::size_t i = 0; i < dests->GetLength(); ++i) {
      const std::string* key = dests->GetKey(i);
      TgtPDBaseObject* value = dests->GetValue(i);
      if (key && value) all.byName.emplace(*key, value);
    }
  }
  all.byString = TreeIndex();
  return all;
}

// One walk over the tree in key order (kids left to right, depth first),
// each node once; the first entry of a key is kept.
const std::unordered_map<std::string, TgtPDBaseObject*>& TgtPDNamedDestinations::TreeIndex() {
  if (FTree) return *FTree;
  // Created before the tree is looked for, so a catalog without one is remembered as empty and not
  // searched again.
  FTree.emplace();
  const auto* names = FCatalog ? FCatalog->LookUpAs<TgtPDDictionary>("Names") : nullptr;
  auto* root = names ? names->LookUpAs<TgtPDDictionary>("Dests") : nullptr;
  if (!root) return *FTree;

  std::vector<std::pair<TgtPDDictionary*, int>> pending{{root, 0}};
  std::unordered_set<const TgtPDDictionary*> seen;
  while (!pending.empty()) {
    // Copied out of the stack, because pop_back destroys the element.
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (!seen.insert(node).second) continue;
    if (const auto* pairs = node->LookUpAs<TgtPDArray>("Names")) {
      // A last key without a value is ignored: five elements give the pairs 0-1 and 2-3.
      for (std::size_t i = 0; i + 1 < pairs->GetLength(); i += 2) {
        const TgtPDBaseObject* key = pairs->Get(i);
        TgtPDBaseObject* value = pairs->Get(i + 1);
        const auto keyName = key ? DestinationName(*key) : std::nullopt;
        if (keyName && value) FTree->emplace(*keyName, value);
      }
    }
    const auto* kids = node->LookUpAs<TgtPDArray>("Kids");
    // The root has depth 0, so entries at depth 32 are still read but their kids are not.
    if (!kids || depth >= kMaxNameTreeDepth) continue;
    // Pushed from right to left, so that the leftmost kid is popped first and key order holds.
    for (std::size_t i = kids->GetLength(); i-- > 0;) {
      if (auto* kid = As<TgtPDDictionary>(kids->Get(i))) pending.emplace_back(kid, depth + 1);
    }
  }
  return *FTree;
}

}  // namespace rotulix::pdf
