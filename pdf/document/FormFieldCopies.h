#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rotulix::pdf {

class TgtPDBaseDoc;
class TgtPDBaseObject;
class TgtPDDictionary;
class TgtPDPageImport;

// One widget annotation of a copied page: the original's object number (in
// the document the page was copied from) and the target's copy.
struct TgtWidgetCopy {
  std::uint32_t original = 0;
  TgtPDDictionary* copy = nullptr;
};

// Makes a value of the source document usable in the target: a copy there,
// or the value itself when both are one document.
using TgtFieldValueCopy = std::function<std::unique_ptr<TgtPDBaseObject>(TgtPDBaseObject* value)>;

// Gives the widgets of one copying of pages fields of their own in the
// target: every field node above a copied widget (in the source's
// "AcroForm" "Fields" tree) is copied once, with its values and
// appearances, its "Kids" holding only the copies of the widgets and nodes
// this copying took, and each copy's "Parent" pointing at the copy of its
// parent. The top-level copies join the target's "AcroForm" "Fields" with
// names of their own, so every full name stays unique and the fields on the
// first pages keep the plain ones: copies placed after the target's pages
// that meet a "T" already there are named "T+1", "T+2"... (the first free);
// when the copies go before all of the target's pages (copiesGoFirst), they
// keep "T" and the target's fields holding "T", "T+1"... move one place on.
// The target's form receives the source form's "DA", "NeedAppearances" and
// "DR" fonts it lacks.
//
// The source tree is walked with a stack of its own and each node visited
// once, so loops and depth cost no more than the tree's size; nodes that are
// no dictionaries, or that cannot be read, are left out, and widgets that
// belong to no field of the tree are left as they are.
void CopyFormFields(TgtPDBaseDoc& targetDoc, TgtPDDictionary& targetCatalog,
                    TgtPDBaseDoc& sourceDoc, const TgtPDDictionary& sourceCatalog,
                    const std::vector<TgtWidgetCopy>& widgets, const TgtFieldValueCopy& copyValue,
                    bool copiesGoFirst);

// After import copied sourcePages (dictionaries of sourceDoc) into the
// target: the fields of their widgets, copied through import.
// copiesGoFirst: the pages went in front of all of the target's pages.
void CopyImportedFormFields(TgtPDBaseDoc& targetDoc, TgtPDDictionary& targetCatalog,
                            TgtPDBaseDoc& sourceDoc, const TgtPDDictionary& sourceCatalog,
                            const std::vector<TgtPDDictionary*>& sourcePages,
                            TgtPDPageImport& import, bool copiesGoFirst);

// After pages of doc were copied into doc itself (copies[i] made from
// originals[i], with their annotations copied in order): the copied widgets
// get fields of their own, sharing the originals' values.
void CopyFormFieldsOfPageCopies(TgtPDBaseDoc& doc, TgtPDDictionary& catalog,
                                const std::vector<TgtPDDictionary*>& originals,
                                const std::vector<TgtPDDictionary*>& copies);

}  // namespace rotulix::pdf
