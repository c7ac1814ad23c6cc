#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace rotulix::pdf {

class TgtPDArray;
class TgtPDBaseObject;
class TgtPDDictionary;

// The destinations a document names in its catalog: the "Dests" dictionary
// (names) and the "Dests" name tree under "Names" (strings). Both come from
// the file and may be hostile: the tree is walked without recursion, every
// node once (a tree whose "Kids" loop ends), no deeper than
// kMaxNameTreeDepth, so the work is bounded by what the file holds.
//
// A view over the catalog, which must outlive it. The tree is read into an
// index on the first lookup that needs it, so many lookups cost one walk.
class TgtPDNamedDestinations {
 public:
  // catalog may be nullptr: nothing is named then.
  explicit TgtPDNamedDestinations(const TgtPDDictionary* catalog) : FCatalog(catalog) {}

  // Trees nested deeper than this are not followed.
  static constexpr int kMaxNameTreeDepth = 32;

  // What name stands for (an array, or a dictionary with "D"); nullptr when
  // it is not named. The "Dests" dictionary is asked first; in the tree the
  // first entry of the name met in key order wins.
  TgtPDBaseObject* LookUp(const std::string& name);

  // The explicit destination (an array whose first element names the page)
  // that dest stands for: dest itself, the "D" of a destination dictionary,
  // or what a name or string refers to; nullptr when it resolves to none.
  TgtPDArray* Explicit(TgtPDBaseObject* dest);

  // Every named destination, the "Dests" dictionary's (by name) and the
  // tree's (by string), as they are stored.
  struct TgtAll {
    std::unordered_map<std::string, TgtPDBaseObject*> byName;
    std::unordered_map<std::string, TgtPDBaseObject*> byString;
  };
  TgtAll All();

 private:
  const std::unordered_map<std::string, TgtPDBaseObject*>& TreeIndex();

  const TgtPDDictionary* FCatalog;
  std::optional<std::unordered_map<std::string, TgtPDBaseObject*>> FTree;
};

// The text a destination is named by: a name (in "Dests") or a string (in
// the "Names" tree); nothing for other objects.
std::optional<std::string> DestinationName(const TgtPDBaseObject& dest);

}  // namespace rotulix::pdf
