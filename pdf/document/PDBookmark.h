#pragma once

#include <functional>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rotulix::pdf {

class TgtPDBaseObject;
class TgtPDDictionary;
class TgtPDDocument;
class TgtPDString;

// How an outline item is shown: its colour ("C", components 0 to 1) and
// its style flags ("F": 1 italic, 2 bold).
struct TgtPDOutlineLook {
  double red = 0;
  double green = 0;
  double blue = 0;
  int flags = 0;
};

// A view over one outline dictionary of a document: the outline root (the
// catalog's "Outlines") or one of its items. It owns nothing; the
// dictionaries belong to the document, which must outlive the view.
//
// The links of a file's outline ("First", "Next") may be broken or form
// cycles; the readers here follow one link at a time, and callers that walk
// a whole outline keep their own record of the items they have met.
class TgtPDBookmark {
 public:
  TgtPDBookmark(TgtPDDocument* doc, TgtPDDictionary* dict) : FDoc(doc), FDict(dict) {}

  // The document's outline root, made (an empty dictionary referred to by
  // the catalog's "Outlines") when there is none. nullopt for a document
  // without catalog.
  static std::optional<TgtPDBookmark> GetRoot(TgtPDDocument& doc);
  // The outline root when the document has one; nothing is added.
  static std::optional<TgtPDBookmark> FindRoot(TgtPDDocument& doc);

  TgtPDDictionary* GetDict() const { return FDict; }
  TgtPDDocument* GetDocument() const { return FDoc; }

  std::optional<TgtPDBookmark> GetFirst() const;
  std::optional<TgtPDBookmark> GetNext() const;
  // The title's bytes as stored (PDFDocEncoding, or UTF-16BE after a
  // byte-order mark); empty when there is none.
  std::string GetTitleBytes() const;
  // The number of the page in this document that the item's "Dest" (or its
  // GoTo action's "D") names, through named destinations where needed; 0
  // when there is none or it names no page of the document.
  int GetDestPageNumber() const;

  // Appends a new item as the last child of this one: a new indirect
  // dictionary with "Parent", "Title", "Prev" (when there was a last child,
  // which gets "Next"), "C", "F", then target under targetKey ("Dest" or
  // "A"). This item gets "Last", and "First" for its first child. "Count"
  // entries are left as they are.
  TgtPDBookmark AddChild(std::unique_ptr<TgtPDString> title, const TgtPDOutlineLook& look,
                         const std::string& targetKey, std::unique_ptr<TgtPDBaseObject> target);

 private:
  std::optional<TgtPDBookmark> Linked(const char* key) const;

  TgtPDDocument* FDoc;
  TgtPDDictionary* FDict;
};

// Makes the copy of one outline item below the copy of its parent and
// returns it.
using TgtOutlineItemCopier =
    std::function<TgtPDBookmark(const TgtPDBookmark& item, TgtPDBookmark& parentCopy)>;

// Copies the items from first on (its siblings and their descendants, in
// order and nesting) below parent, each through copyItem. The walk keeps
// its own stack, and an item met twice (an outline whose links loop, or
// skipped, the root the items come from) is taken once.
void CopyOutlineItems(std::optional<TgtPDBookmark> first, const TgtPDBookmark& parent,
                      const TgtOutlineItemCopier& copyItem,
                      const TgtPDDictionary* skipped = nullptr);

}  // namespace rotulix::pdf
