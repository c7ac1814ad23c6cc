/*
 * Turns the sub-dictionaries of a resource dictionary into lists of wrapper objects, one list each
 * for graphics states, colour spaces, fonts and XObjects. A list is built on first use and then
 * answers lookups by name or index, so lookups, counts and the methods that add a ready-made
 * object all run the matching Build method first. AddEntry works the other way: it writes the
 * dictionary and touches a list only if that list already exists. Update drops the font and colour
 * space lists, which the next access rebuilds from the dictionary; pointers obtained from those
 * two lists do not outlive it.
 */
#include "pdf/page/PDResource.h"

#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/font/PDFont.h"
#include "pdf/page/PDColorSpace.h"
#include "pdf/page/PDGState.h"
#include "pdf/page/PDXObject.h"
#include "pdf/page/ResourceNames.h"

namespace rotulix::pdf {

namespace {

// Calls add(value, name) for each entry of a sub-dictionary, in order.
template <class Add>
void ForEachEntry(const TgtPDDictionary* subDict, Add add) {
  if (!subDict) return;
  for (std::size_t i = 0; i < subDict->GetLength(); ++i) {
    const std::string* key = subDict->GetKey(i);
    if (key) add(subDict->GetValue(i), *key);
  }
}

// Returns the first match, so of two items with the same tag the earlier one in the list wins.
template <class T>
T* FindByTag(const std::vector<std::unique_ptr<T>>& list, const std::string& name) {
  for (const auto& item : list) {
    if (item->GetTag() == name) return item.get();
  }
  return nullptr;
}

// An index past the end gives nullptr: with two items, 0 and 1 are valid and 2 is not.
template <class T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& list, std::size_t index) {
  return index < list.size() ? list[index].get() : nullptr;
}

}  // namespace

TgtPDResource::TgtPDResource(TgtPDDictionary* resourceDict, TgtPDBaseDoc* parentDoc,
                             TgtPDElement* parentElement)
    : TgtPDElement(resourceDict, parentDoc, parentElement) {}

// Defined here because destroying the lists needs the complete element types, which the includes
// above provide.
TgtPDResource::~TgtPDResource() = default;

TgtPDDictionary* TgtPDResource::GetResourceDict() const {
  return As<TgtPDDictionary>(FBaseObject);
}

// Gives nullptr when there is no resource dictionary, when the type has no key, or when the lookup
// finds no dictionary under it; ForEachEntry accepts that and visits nothing.
TgtPDDictionary* TgtPDResource::GetSubDictionary(TgtPDResourceType type) const {
  const std::string_view key = ResourceSubDictionaryKey(type);
  const TgtPDDictionary* dict = GetResourceDict();
  return dict && !key.empty() ? dict->LookUpAs<TgtPDDictionary>(key) : nullptr;
}

void TgtPDResource::BuildGStates() {
  if (FGStateList) return;
  // Created before the entries are read, so a missing or empty sub-dictionary also leaves an
  // existing, empty list and is not searched again.
  FGStateList.emplace();
  ForEachEntry(GetSubDictionary(TgtPDResourceType::resExtGState), [&](TgtPDBaseObject* value,
                                                                      const std::string& name) {
    FGStateList->push_back(std::make_unique<TgtPDGState>(value, FParentDoc, this, name));
  });
}

void TgtPDResource::BuildColorSpaces() {
  if (FColorSpaceList) return;
  FColorSpaceList.emplace();
  ForEachEntry(GetSubDictionary(TgtPDResourceType::resColorSpace), [&](TgtPDBaseObject* value,
                                                                       const std::string& name) {
    FColorSpaceList->push_back(std::make_unique<TgtPDColorSpace>(value, FParentDoc, this, name));
  });
}

// Entries that are not dictionaries, or for which MakeFont gives nothing, are left out, so a list
// index need not be the entry's position in the dictionary. If the second of three entries is
// skipped, the count is 2 and index 1 is the third entry.
void TgtPDResource::BuildFonts() {
  if (FFontList) return;
  FFontList.emplace();
  ForEachEntry(GetSubDictionary(TgtPDResourceType::resFont),
               [&](TgtPDBaseObject* value, const std::string& name) {
                 auto* fontDict = As<TgtPDDictionary>(value);
                 if (!fontDict) return;
                 if (auto font = TgtPDFont::MakeFont(FParentDoc, this, fontDict, name)) {
                   FFontList->push_back(std::move(font));
                 }
               });
}

TgtPDFont* TgtPDResource::LookUpFont(const std::string& name) {
  BuildFonts();
  return FindByTag(*FFontList, name);
}

TgtPDFont* TgtPDResource::GetFont(std::size_t index) {
  BuildFonts();
  return ItemAt(*FFontList, index);
}

std::size_t TgtPDResource::GetFontCount() {
  BuildFonts();
  return FFontList->size();
}

// Compares the font's own name, not the resource name that LookUpFont uses. Without a resource
// dictionary the result is nullptr, even if AddFont has put fonts in the list.
TgtPDFont* TgtPDResource::GetFontByName(const std::string& postScriptName) {
  if (!GetResourceDict()) return nullptr;
  BuildFonts();
  for (const auto& font : *FFontList) {
    if (font->GetName() == postScriptName) return font.get();
  }
  return nullptr;
}

// Only the list takes the font; the dictionary gets no entry. After Update has dropped the list, a
// font without an entry is no longer found here.
void TgtPDResource::AddFont(std::unique_ptr<TgtPDFont> font) {
  BuildFonts();
  FFontList->push_back(std::move(font));
}

void TgtPDResource::BuildXObjects() {
  if (FXObjectList) return;
  FXObjectList.emplace();
  ForEachEntry(GetSubDictionary(TgtPDResourceType::resXObject),
               [&](TgtPDBaseObject* value, const std::string& name) {
                 if (auto xobject = TgtPDXObject::MakeXObject(FParentDoc, this, name, value)) {
                   FXObjectList->push_back(std::move(xobject));
                 }
               });
}

TgtPDXObject* TgtPDResource::LookUpXObject(const std::string& name) {
  BuildXObjects();
  for (const auto& xobject : *FXObjectList) {
    if (xobject->GetTagName() == name) return xobject.get();
  }
  return nullptr;
}

TgtPDXObject* TgtPDResource::GetXObject(std::size_t index) {
  BuildXObjects();
  return ItemAt(*FXObjectList, index);
}

std::size_t TgtPDResource::GetXObjectCount() {
  BuildXObjects();
  return FXObjectList->size();
}

// An XObject is listed once per base object, compared by pointer. For a duplicate the existing
// index is returned and the passed wrapper is destroyed; otherwise a list of 3 grows to 4 and the
// result is 3.
std::size_t TgtPDResource::AddXObject(std::unique_ptr<TgtPDXObject> xobject) {
  BuildXObjects();
  for (std::size_t i = 0; i < FXObjectList->size(); ++i) {
    if ((*FXObjectList)[i]->GetBaseObject() == xobject->GetBaseObject()) return i;
  }
  FXObjectList->push_back(std::move(xobject));
  return FXObjectList->size() - 1;
}

TgtPDGState* TgtPDResource::LookUpGState(const std::string& name) {
  BuildGStates();
  return FindByTag(*FGStateList, name);
}

TgtPDGState* TgtPDResource::GetGState(std::size_t index) {
  BuildGStates();
  return ItemAt(*FGStateList, index);
}

std::size_t TgtPDResource::GetGStateCount() {
  BuildGStates();
  return FGStateList->size();
}

void TgtPDResource::AddExtGState(std::unique_ptr<TgtPDGState> state) {
  BuildGStates();
  FGStateList->push_back(std::move(state));
}

TgtPDColorSpace* TgtPDResource::LookUpColorSpace(const std::string& name) {
  BuildColorSpaces();
  return FindByTag(*FColorSpaceList, name);
}

TgtPDColorSpace* TgtPDResource::GetColorSpace(std::size_t index) {
  BuildColorSpaces();
  return ItemAt(*FColorSpaceList, index);
}

std::size_t TgtPDResource::GetColorSpaceCount() {
  BuildColorSpaces();
  return FColorSpaceList->size();
}

// Like AddFont, this leaves the dictionary alone, so the colour space stays listed only until the
// next Update.
void TgtPDResource::AddColorSpace(std::unique_ptr<TgtPDColorSpace> colorSpace) {
  BuildColorSpaces();
  FColorSpaceList->push_back(std::move(colorSpace));
}

// A candidate counts as taken when the sub-dictionary has an entry for it; names present only in
// the lists are not considered. The name is not reserved until AddEntry stores it.
std::string TgtPDResource::GetResourceName(TgtPDResourceType type) const {
  const TgtPDDictionary* subDict = GetSubDictionary(type);
  return NewResourceName(ResourceNamePrefix(type), [subDict](const std::string& candidate) {
    return subDict && subDict->LookupRefObj(candidate) != nullptr;
  });
}

// The entry is a reference built from the object's number and generation, so the object must
// already have its final number. Without a dictionary, an object or a key for the type, nothing
// changes.
void TgtPDResource::AddEntry(TgtPDResourceType type, const std::string& name,
                             TgtPDBaseObject* object) {
  TgtPDDictionary* dict = GetResourceDict();
  const std::string_view key = ResourceSubDictionaryKey(type);
  if (!dict || !object || key.empty()) return;
  TgtPDDictionary* subDict = dict->LookUpAs<TgtPDDictionary>(key);
  if (!subDict) {
    dict->SetKeyValue(key, std::make_unique<TgtPDDictionary>(FParentDoc));
    // Looked up again because ownership of the new sub-dictionary has passed to the resource
    // dictionary.
    subDict = dict->LookUpAs<TgtPDDictionary>(key);
  }
  subDict->Add(name, std::make_unique<TgtPDIndirectRef>(object->ObjNumber(), object->GenNumber()));
  subDict->SetIsChanged(true);
  dict->SetIsChanged(true);
  // A list not yet built is left alone, because its first build will read the new entry from the
  // dictionary; building it here and then appending would list the object twice. Types without a
  // list get only the dictionary entry.
  switch (type) {
    case TgtPDResourceType::resExtGState:
      if (FGStateList) {
        FGStateList->push_back(std::make_unique<TgtPDGState>(object, FParentDoc, this, name));
      }
      break;
    case TgtPDResourceType::resColorSpace:
      if (FColorSpaceList) {
        FColorSpaceList->push_back(
            std::make_unique<TgtPDColorSpace>(object, FParentDoc, this, name));
      }
      break;
    case TgtPDResourceType::resFont:
      if (FFontList) {
        if (auto* fontDict = As<TgtPDDictionary>(object)) {
          if (auto font = TgtPDFont::MakeFont(FParentDoc, this, fontDict, name)) {
            FFontList->push_back(std::move(font));
          }
        }
      }
      break;
    case TgtPDResourceType::resXObject:
      if (FXObjectList) {
        if (auto xobject = TgtPDXObject::MakeXObject(FParentDoc, this, name, object)) {
          FXObjectList->push_back(std::move(xobject));
        }
      }
      break;
    default:
      break;
  }
}

void TgtPDResource::Update() {
  // Fonts are updated before their list is dropped, since the wrappers are destroyed with it. The
  // graphics state and XObject lists are kept.
  if (FFontList) {
    for (const auto& font : *FFontList) font->Update();
  }
  FFontList.reset();
  FColorSpaceList.reset();
}

}  // namespace rotulix::pdf
