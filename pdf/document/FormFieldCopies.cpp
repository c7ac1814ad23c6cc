#include "pdf/document/FormFieldCopies.h"

#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "pdf/core/ObjectCopy.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDString.h"
#include "pdf/page/PDPageImport.h"

namespace rotulix::pdf {

namespace {

// The object raw stands for, or nullptr when it cannot be read.
TgtPDBaseObject* Resolve(TgtPDBaseObject* raw, TgtPDBaseDoc& doc) {
  try {
    return ResolveReference(raw, &doc);
  } catch (const std::exception&) {
    return nullptr;
  }
}

template <class T>
T* ResolveAs(TgtPDBaseObject* raw, TgtPDBaseDoc& doc) {
  return As<T>(Resolve(raw, doc));
}

template <class T>
T* Entry(const TgtPDDictionary& dict, std::string_view key, TgtPDBaseDoc& doc) {
  return ResolveAs<T>(dict.LookupRefObj(key), doc);
}

std::unique_ptr<TgtPDIndirectRef> RefTo(std::uint32_t number) {
  return std::make_unique<TgtPDIndirectRef>(number, 0);
}

// A node of the source's field tree: its dictionary and the object number
// of its parent (0 for a top-level field).
struct TgtFieldNode {
  TgtPDDictionary* dict = nullptr;
  std::uint32_t parent = 0;
};
using TgtFieldTree = std::unordered_map<std::uint32_t, TgtFieldNode>;

// The tree under catalog's "AcroForm" "Fields", by object number, read from
// the top along "Kids". A node reached twice keeps the first parent that
// reached it, so the parent links found always lead up to a top-level field.
TgtFieldTree ReadFieldTree(const TgtPDDictionary& catalog, TgtPDBaseDoc& doc) {
  TgtFieldTree tree;
  const auto* form = Entry<TgtPDDictionary>(catalog, "AcroForm", doc);
  const auto* fields = form ? Entry<TgtPDArray>(*form, "Fields", doc) : nullptr;
  if (!fields) return tree;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pending;  // node, parent
  for (std::size_t i = fields->GetLength(); i-- > 0;) {
    if (const auto* ref = As<TgtPDIndirectRef>(fields->GetRefObj(i))) {
      pending.emplace_back(ref->ObjNumber(), 0);
    }
  }
  while (!pending.empty()) {
    const auto [number, parent] = pending.back();
    pending.pop_back();
    if (tree.count(number)) continue;
    auto* dict = ResolveAs<TgtPDDictionary>(RefTo(number).get(), doc);
    if (!dict) continue;
    tree[number] = {dict, parent};
    const auto* kids = Entry<TgtPDArray>(*dict, "Kids", doc);
    if (!kids) continue;
    for (std::size_t i = kids->GetLength(); i-- > 0;) {
      const auto* ref = As<TgtPDIndirectRef>(kids->GetRefObj(i));
      if (ref && !tree.count(ref->ObjNumber())) pending.emplace_back(ref->ObjNumber(), number);
    }
  }
  return tree;
}

// The dictionary under key of dict, made (direct) when missing.
TgtPDDictionary& OwnDictionary(TgtPDBaseDoc& doc, TgtPDDictionary& dict, const char* key) {
  if (auto* found = Entry<TgtPDDictionary>(dict, key, doc)) return *found;
  dict.SetKeyValue(key, std::make_unique<TgtPDDictionary>(&doc));
  dict.SetIsChanged(true);
  return *dict.LookUpAs<TgtPDDictionary>(key);
}

TgtPDArray& OwnArray(TgtPDBaseDoc& doc, TgtPDDictionary& dict, const char* key) {
  if (auto* found = Entry<TgtPDArray>(dict, key, doc)) return *found;
  dict.SetKeyValue(key, std::make_unique<TgtPDArray>(&doc));
  dict.SetIsChanged(true);
  return *dict.LookUpAs<TgtPDArray>(key);
}

// The partial name of a field as bytes, or nothing.
const TgtPDString* NameOf(const TgtPDDictionary& field, TgtPDBaseDoc& doc) {
  return Entry<TgtPDString>(field, "T", doc);
}

void SetName(TgtPDDictionary& field, const std::string& bytes, bool hex) {
  auto name = std::make_unique<TgtPDString>(std::string(), hex);
  name->SetHexToString(bytes);
  field.SetKeyValue("T", std::move(name));
  field.SetIsChanged(true);
}

// The names of the target's top-level fields and the fields holding them,
// kept while copies join.
class TgtFieldNames {
 public:
  TgtFieldNames(const TgtPDArray& fields, TgtPDBaseDoc& doc) : FDoc(doc) {
    for (std::size_t i = 0; i < fields.GetLength(); ++i) {
      auto* field = ResolveAs<TgtPDDictionary>(fields.GetRefObj(i), doc);
      if (const TgtPDString* name = field ? NameOf(*field, doc) : nullptr) {
        FHolders.emplace(name->GetBytes(), field);
      }
    }
  }

  // A copy coming after the fields there: it keeps its name when free, else
  // takes the name with the first free "+n".
  void NameAfter(TgtPDDictionary& copy) {
    const TgtPDString* name = NameOf(copy, FDoc);
    if (!name) return;
    const std::string bytes = name->GetBytes();
    if (FHolders.emplace(bytes, &copy).second) return;
    std::size_t& next = FNext[bytes];
    if (next == 0) next = 1;
    std::string candidate;
    do {
      candidate = bytes + Suffix(bytes, next++);
    } while (FHolders.count(candidate));
    SetName(copy, candidate, name->IsHexString());
    FHolders.emplace(candidate, &copy);
  }

  // A copy coming before every field there keeps its name; the fields
  // holding it and the run of names after it ("T+1", "T+2"...) move one
  // place on, so the names still follow the copies' order.
  void NameBefore(TgtPDDictionary& copy) {
    const TgtPDString* name = NameOf(copy, FDoc);
    if (!name) return;
    const std::string bytes = name->GetBytes();
    std::vector<std::string> run;
    for (std::string held = bytes; FHolders.count(held); held = bytes + Suffix(bytes, run.size())) {
      run.push_back(held);
    }
    for (std::size_t i = run.size(); i-- > 0;) {
      const std::string moved = bytes + Suffix(bytes, i + 1);
      TgtPDDictionary* holder = FHolders.at(run[i]);
      const TgtPDString* held = NameOf(*holder, FDoc);
      SetName(*holder, moved, held && held->IsHexString());
      FHolders.erase(run[i]);
      FHolders.emplace(moved, holder);
    }
    FHolders.emplace(bytes, &copy);
  }

 private:
  // "+n", as UTF-16BE when the name is a text string in that form.
  static std::string Suffix(const std::string& name, std::size_t n) {
    const std::string plain = "+" + std::to_string(n);
    if (name.size() < 2 || name[0] != '\xFE' || name[1] != '\xFF') return plain;
    std::string wide;
    for (const char c : plain) {
      wide.push_back('\0');
      wide.push_back(c);
    }
    return wide;
  }

  TgtPDBaseDoc& FDoc;
  std::unordered_map<std::string, TgtPDDictionary*> FHolders;
  std::unordered_map<std::string, std::size_t> FNext;
};

// What the fields draw and show with: the source form's default appearance,
// its request that viewers build appearances, and its resource fonts, where
// the target's form has none of its own.
void MergeFormDefaults(TgtPDBaseDoc& targetDoc, TgtPDDictionary& targetForm,
                       const TgtPDDictionary& sourceForm, TgtPDBaseDoc& sourceDoc,
                       const TgtFieldValueCopy& copyValue) {
  for (const char* key : {"DA", "NeedAppearances"}) {
    TgtPDBaseObject* value = sourceForm.LookupRefObj(key);
    if (!value || targetForm.LookupRefObj(key)) continue;
    if (auto copy = copyValue(value)) targetForm.SetKeyValue(key, std::move(copy));
  }
  const auto* sourceResources = Entry<TgtPDDictionary>(sourceForm, "DR", sourceDoc);
  const auto* sourceFonts =
      sourceResources ? Entry<TgtPDDictionary>(*sourceResources, "Font", sourceDoc) : nullptr;
  if (!sourceFonts) return;
  TgtPDDictionary& fonts =
      OwnDictionary(targetDoc, OwnDictionary(targetDoc, targetForm, "DR"), "Font");
  for (std::size_t i = 0; i < sourceFonts->GetLength(); ++i) {
    const std::string* name = sourceFonts->GetKey(i);
    TgtPDBaseObject* font = sourceFonts->GetValueRefObj(i);
    if (!name || !font || fonts.LookupRefObj(*name)) continue;
    if (auto copy = copyValue(font)) fonts.SetKeyValue(*name, std::move(copy));
  }
  fonts.SetIsChanged(true);
}

// A new indirect field node of the target holding source's entries but its
// family links.
TgtPDDictionary* CopyFieldNode(const TgtPDDictionary& source, TgtPDBaseDoc& targetDoc,
                               const TgtFieldValueCopy& copyValue) {
  auto copy = std::make_unique<TgtPDDictionary>(&targetDoc, targetDoc.NewObjectNumber(), 0);
  for (std::size_t i = 0; i < source.GetLength(); ++i) {
    const std::string* key = source.GetKey(i);
    TgtPDBaseObject* value = source.GetValueRefObj(i);
    if (!key || !value || *key == "Kids" || *key == "Parent") continue;
    if (auto copied = copyValue(value)) copy->Add(*key, std::move(copied));
  }
  copy->SetIsChanged(true);
  copy->SetIsWritten(false);
  return As<TgtPDDictionary>(targetDoc.AddToCollection(std::move(copy)));
}

// The field copies of one copying: by source object number, the target
// dictionary standing for each source node (a widget's own copy, or a new
// field node).
class TgtFieldCopying {
 public:
  TgtFieldCopying(TgtPDBaseDoc& targetDoc, TgtPDBaseDoc& sourceDoc, const TgtFieldTree& tree,
                  const TgtFieldValueCopy& copyValue)
      : FTarget(targetDoc), FSource(sourceDoc), FTree(tree), FCopyValue(copyValue) {}

  void AddWidget(const TgtWidgetCopy& widget) {
    const auto found = FTree.find(widget.original);
    if (found == FTree.end() || !widget.copy || FCopies.count(widget.original)) return;
    FCopies[widget.original] = widget.copy;
    FCopied.push_back(widget.original);
    // Up to the first ancestor already copied; the tree's parent links
    // cannot loop.
    for (std::uint32_t parent = found->second.parent; parent != 0 && !FCopies.count(parent);
         parent = FTree.at(parent).parent) {
      FCopies[parent] = CopyFieldNode(*FTree.at(parent).dict, FTarget, FCopyValue);
      FCopied.push_back(parent);
      FMadeNodes.push_back(parent);
    }
  }

  // Sets "Parent" and "Kids" of the copies and returns the top-level ones
  // in the order they were reached.
  std::vector<TgtPDDictionary*> Link() {
    std::vector<TgtPDDictionary*> topLevel;
    for (const std::uint32_t number : FCopied) {
      TgtPDDictionary* copy = FCopies.at(number);
      const std::uint32_t parent = FTree.at(number).parent;
      if (parent == 0) {
        copy->Remove("Parent");
        topLevel.push_back(copy);
      } else {
        copy->SetKeyValue("Parent", RefTo(FCopies.at(parent)->ObjNumber()));
      }
      copy->SetIsChanged(true);
    }
    for (const std::uint32_t number : FMadeNodes) LinkKids(number);
    return topLevel;
  }

 private:
  // The copies of the node's kids that this copying took, in the source's
  // order.
  void LinkKids(std::uint32_t number) {
    auto kids = std::make_unique<TgtPDArray>(&FTarget);
    const TgtPDDictionary& source = *FTree.at(number).dict;
    if (auto* sourceKids = Entry<TgtPDArray>(source, "Kids", FSource)) {
      for (std::size_t i = 0; i < sourceKids->GetLength(); ++i) {
        const auto* ref = As<TgtPDIndirectRef>(sourceKids->GetRefObj(i));
        if (!ref) continue;
        const auto node = FTree.find(ref->ObjNumber());
        const auto copy = FCopies.find(ref->ObjNumber());
        if (node == FTree.end() || node->second.parent != number || copy == FCopies.end()) continue;
        kids->Add(RefTo(copy->second->ObjNumber()));
      }
    }
    FCopies.at(number)->SetKeyValue("Kids", std::move(kids));
  }

  TgtPDBaseDoc& FTarget;
  TgtPDBaseDoc& FSource;
  const TgtFieldTree& FTree;
  const TgtFieldValueCopy& FCopyValue;
  std::unordered_map<std::uint32_t, TgtPDDictionary*> FCopies;
  std::vector<std::uint32_t> FCopied;     // widgets and nodes, as reached
  std::vector<std::uint32_t> FMadeNodes;  // the new field nodes
};

// The annotations of a page as stored in its "Annots".
TgtPDArray* AnnotsOf(const TgtPDDictionary& page, TgtPDBaseDoc& doc) {
  return Entry<TgtPDArray>(page, "Annots", doc);
}

}  // namespace

void CopyFormFields(TgtPDBaseDoc& targetDoc, TgtPDDictionary& targetCatalog,
                    TgtPDBaseDoc& sourceDoc, const TgtPDDictionary& sourceCatalog,
                    const std::vector<TgtWidgetCopy>& widgets, const TgtFieldValueCopy& copyValue,
                    bool copiesGoFirst) {
  if (widgets.empty()) return;
  const TgtFieldTree tree = ReadFieldTree(sourceCatalog, sourceDoc);
  if (tree.empty()) return;
  TgtFieldCopying copying(targetDoc, sourceDoc, tree, copyValue);
  for (const TgtWidgetCopy& widget : widgets) copying.AddWidget(widget);
  const std::vector<TgtPDDictionary*> topLevel = copying.Link();
  if (topLevel.empty()) return;

  TgtPDDictionary& form = OwnDictionary(targetDoc, targetCatalog, "AcroForm");
  TgtPDArray& fields = OwnArray(targetDoc, form, "Fields");
  TgtFieldNames names(fields, targetDoc);
  for (TgtPDDictionary* field : topLevel) {
    if (copiesGoFirst) {
      names.NameBefore(*field);
    } else {
      names.NameAfter(*field);
    }
    fields.Add(RefTo(field->ObjNumber()));
  }
  fields.SetIsChanged(true);
  if (const auto* sourceForm = Entry<TgtPDDictionary>(sourceCatalog, "AcroForm", sourceDoc)) {
    MergeFormDefaults(targetDoc, form, *sourceForm, sourceDoc, copyValue);
  }
  form.SetIsChanged(true);
  targetCatalog.SetIsChanged(true);
}

void CopyImportedFormFields(TgtPDBaseDoc& targetDoc, TgtPDDictionary& targetCatalog,
                            TgtPDBaseDoc& sourceDoc, const TgtPDDictionary& sourceCatalog,
                            const std::vector<TgtPDDictionary*>& sourcePages,
                            TgtPDPageImport& import, bool copiesGoFirst) {
  std::vector<TgtWidgetCopy> widgets;
  for (const TgtPDDictionary* page : sourcePages) {
    const TgtPDArray* annots = page ? AnnotsOf(*page, sourceDoc) : nullptr;
    for (std::size_t i = 0; annots && i < annots->GetLength(); ++i) {
      TgtPDBaseObject* raw = annots->GetRefObj(i);
      if (!raw || !raw->IsIndirectRef()) continue;
      // The annotation was copied with its page: this gives that copy.
      const auto copy = import.Duplicate(raw);
      const auto* ref = As<TgtPDIndirectRef>(copy.get());
      auto* dict = ref ? ResolveAs<TgtPDDictionary>(copy.get(), targetDoc) : nullptr;
      if (dict) widgets.push_back({raw->ObjNumber(), dict});
    }
  }
  CopyFormFields(
      targetDoc, targetCatalog, sourceDoc, sourceCatalog, widgets,
      [&import](TgtPDBaseObject* value) { return import.Duplicate(value); }, copiesGoFirst);
}

void CopyFormFieldsOfPageCopies(TgtPDBaseDoc& doc, TgtPDDictionary& catalog,
                                const std::vector<TgtPDDictionary*>& originals,
                                const std::vector<TgtPDDictionary*>& copies) {
  std::vector<TgtWidgetCopy> widgets;
  for (std::size_t p = 0; p < originals.size() && p < copies.size(); ++p) {
    const TgtPDArray* from = originals[p] ? AnnotsOf(*originals[p], doc) : nullptr;
    const TgtPDArray* to = copies[p] ? AnnotsOf(*copies[p], doc) : nullptr;
    if (!from || !to) continue;
    // The copies stand in the originals' order; annotations that are no
    // dictionaries were not copied.
    std::vector<TgtWidgetCopy> page;
    for (std::size_t i = 0; i < from->GetLength(); ++i) {
      TgtPDBaseObject* raw = from->GetRefObj(i);
      if (!ResolveAs<TgtPDDictionary>(raw, doc)) continue;
      page.push_back({raw->IsIndirectRef() ? raw->ObjNumber() : 0, nullptr});
    }
    if (page.size() != to->GetLength()) continue;  // not copied one by one: left alone
    for (std::size_t i = 0; i < page.size(); ++i) {
      page[i].copy = ResolveAs<TgtPDDictionary>(to->GetRefObj(i), doc);
      if (page[i].original != 0 && page[i].copy) widgets.push_back(page[i]);
    }
  }
  CopyFormFields(
      doc, catalog, doc, catalog, widgets,
      [&doc](TgtPDBaseObject* value) { return CopyObject(*value, &doc); }, false);
}

}  // namespace rotulix::pdf
