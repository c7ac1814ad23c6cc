#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

class TgtPDIndirectRef;
class TgtPDName;

// Orders dictionary keys: alphabetically without regard to case, and, for
// keys equal but for case, lowercase first. Equal only for equal bytes.
bool DictKeyLess(std::string_view a, std::string_view b);

// The entry list behind one or more TgtPDDictionary wrappers. Entries keep
// insertion (file) order until the first lookup sorts them by key; entries
// added after that stay at the end until the next lookup. Duplicate keys are
// kept; a lookup finds the last of them.
class TgtDict {
 public:
  struct Entry {
    std::string key;  // decoded, without the slash
    std::unique_ptr<TgtPDBaseObject> value;
  };

  explicit TgtDict(TgtPDBaseDoc* parentDoc = nullptr) : FParentDoc(parentDoc) {}

  // Index of the last entry with this key, or -1. Sorts first.
  std::ptrdiff_t Find(std::string_view key);
  void Sort();

  TgtPDBaseDoc* FParentDoc;
  std::vector<Entry> FEntries;
  std::size_t FSortedCount = 0;  // leading entries known to be in key order
};

class TgtPDDictionary : public TgtPDBaseObject {
 public:
  explicit TgtPDDictionary(TgtPDBaseDoc* parentDoc = nullptr);
  TgtPDDictionary(TgtPDBaseDoc* parentDoc, std::uint32_t objNumber, std::uint32_t genNumber);
  explicit TgtPDDictionary(std::shared_ptr<TgtDict> dict);
  TgtPDDictionary(std::shared_ptr<TgtDict> dict, std::uint32_t objNumber, std::uint32_t genNumber);

  bool IsDict() const override { return true; }
  // True when the Type entry (or, without one, the Types entry) is this name.
  bool IsDict(std::string_view dictType) const override;

  void Add(const TgtPDName& key, std::unique_ptr<TgtPDBaseObject> value);
  void Add(std::string key, std::unique_ptr<TgtPDBaseObject> value);
  void Remove(std::string_view key);
  void SetKeyValue(std::string_view key, std::unique_ptr<TgtPDBaseObject> value);
  // The value with an indirect reference resolved; nullptr when missing.
  TgtPDBaseObject* LookUp(std::string_view key) const;
  TgtPDBaseObject* LookupRefObj(std::string_view key) const;
  std::unique_ptr<TgtPDBaseObject> LookUpClone(std::string_view key) const;
  std::unique_ptr<TgtPDBaseObject> LookupRefObjClone(std::string_view key) const;
  // Typed lookups: the resolved value when it is of that kind.
  template <class T>
  T* LookUpAs(std::string_view key) const {
    return As<T>(LookUp(key));
  }
  // The resolved value as an integer (an integral real counts), or fallback.
  std::int64_t LookUpInteger(std::string_view key, std::int64_t fallback) const;
  // The resolved value's name, or an empty string.
  std::string LookUpName(std::string_view key) const;

  std::size_t GetLength() const { return FDict->FEntries.size(); }
  const std::string* GetKey(std::size_t index) const;
  void SetKey(std::size_t index, std::string key);
  TgtPDBaseObject* GetValue(std::size_t index) const;
  TgtPDBaseObject* GetValueRefObj(std::size_t index) const;
  // Replaces the value at index without marking the dictionary changed;
  // returns the old value to the caller.
  std::unique_ptr<TgtPDBaseObject> SetValue(std::size_t index,
                                            std::unique_ptr<TgtPDBaseObject> value);
  TgtPDBaseDoc* GetParentDoc() const { return FDict->FParentDoc; }
  void SetParentDoc(TgtPDBaseDoc* doc) { FDict->FParentDoc = doc; }
  void SetRetainObjNumber(bool value) { FRetainObjNumber = value; }
  bool RetainObjNumber() const { return FRetainObjNumber; }
  void GetIndirectRefs(std::vector<TgtPDIndirectRef*>& refs) const;
  const std::shared_ptr<TgtDict>& SharedDict() const { return FDict; }

  // A deep copy of the direct content (references stay references), sorted.
  std::unique_ptr<TgtPDBaseObject> Clone() const override;
  std::unique_ptr<TgtPDDictionary> CloneDict() const;
  // Appends a copy of every entry of the source dictionary.
  void Assign(const TgtPDBaseObject& source) override;
  void WriteDirect(std::string& out, TgtPDSaveContext* xref) const override;

 private:
  std::shared_ptr<TgtDict> FDict;
  bool FRetainObjNumber = false;
};

}  // namespace rotulix::pdf
