#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdf/core/PDElement.h"
#include "pdf/core/PDRect.h"
#include "pdf/page/PDPageInsertFlags.h"

namespace rotulix::pdf {

class TgtPDArray;
class TgtPDBaseObject;
class TgtPDDictionary;
class TgtPDIndirectRef;
class TgtPDInheritedProperty;
class TgtPDInteger;
class TgtPDPage;
class TgtPDPageImport;

// The document's pages as one flat list in reading order, read once from
// the "Pages" tree, with a parallel list of references to the page
// dictionaries. Page numbers are 1-based; number 0 and out-of-range numbers
// give no page, and structural operations given them do nothing.
//
// Structural changes apply to the lists and to the root's "Count" at once;
// "Kids" and each page's "Parent" are brought in line by Update, which
// writes the tree back flat: every page directly under the root.
class TgtPDPageTree : public TgtPDElement {
 public:
  // Deeper "Pages" nesting than this is not followed. Real trees are a few
  // levels deep, but other readers open trees thousands of levels deep;
  // the walk keeps its own stack, so only the pages and nodes visited
  // bound its work.
  static constexpr int kMaxTreeDepth = 10000;

  // rootDict may be nullptr (a catalog without "Pages"): the tree then has
  // no pages. parentElement is the catalog.
  TgtPDPageTree(TgtPDDictionary* rootDict, TgtPDBaseDoc* baseDoc, TgtPDElement* parentElement);
  ~TgtPDPageTree() override;
  TgtPDPageTree(const TgtPDPageTree&) = delete;
  TgtPDPageTree& operator=(const TgtPDPageTree&) = delete;

  TgtPDDictionary* GetRootDict() const;

  // The number of pages the tree holds, as read (what "Count" claims is
  // never taken over that). Reading costs what the tree holds.
  int GetCount();
  int GetPageListCount();

  // The page with this number, or nullptr.
  TgtPDPage* GetPage(int index);

  // What reading the tree had to mend, one note per place ("/Count of
  // object 3 is 1 but it holds 3 pages", "page object 5 is listed again;
  // read as a copy of it"); empty for a sound tree. Reads the tree.
  const std::vector<std::string>& GetMendings() {
    ReadTree();
    return FMendings;
  }
  TgtPDDictionary* GetPageBaseObject(int pageNumber);
  // The page whose dictionary has the object number of pageRef (the
  // generation is ignored), or nullptr.
  TgtPDPage* GetPageByIndRef(const TgtPDIndirectRef& pageRef);

  // A new empty page that becomes page number afterPage (1 to Count + 1),
  // with its own media box; nullptr for other numbers.
  TgtPDPage* CreatePage(int afterPage, const TgtPDRect& mediaBox);
  // The page dictionary stays in the document; only the tree forgets it.
  void DeletePage(int pageNumber);
  // Deletes firstPage to lastPage (both 1 to Count), removing "Parent" from
  // each deleted page; nothing when firstPage > lastPage.
  void DeletePages(int firstPage, int lastPage);
  // Takes page pageToMove out and puts it after page moveToAfterPage of the
  // shortened list (0 puts it first).
  void MovePage(int moveToAfterPage, int pageToMove);

  // Page import. The pages are copies (TgtPDPage::Assign): the source
  // document keeps its pages, loses their "Parent" entries, and must stay
  // loaded until this document has been saved, because the copied streams
  // read its data. The flags are not consulted.
  //
  // Inserts a copy of page (a page of another document) so that it becomes
  // page number afterPage + 1 (afterPage beyond the list appends); returns
  // the copy, or nullptr when it cannot be made. Leaves "Count" to the
  // caller, as InsertPages does it. ExBadPage when a box of page is damaged.
  TgtPDPage* InsertPage(int afterPage, TgtPDPage& page, TgtPageInsertFlages insertFlags);
  // The same as one step of a larger import from page's document (see
  // TgtPDPage::Assign).
  TgtPDPage* InsertPage(int afterPage, TgtPDPage& page, TgtPageInsertFlages insertFlags,
                        TgtPDPageImport& import);
  // Inserts copies of pages sourceStartPage to sourceStartPage + numOfPages
  // - 1 of source after page afterPage (0: in front), in their order, and
  // raises "Count" by one per page. The pages are copied as one import: an
  // object they share in the source (a font, an image) is copied once and
  // shared by the copies, and a link from one page to another of the range
  // points at that page's listed copy. Nothing at all unless 0 <= afterPage <=
  // Count, numOfPages >= 1 and the whole range lies in the source. Returns
  // the number of pages inserted. A damaged page box (ExBadPage) ends the
  // insertion at that page; the pages before it stay.
  int InsertPages(int afterPage, TgtPDPageTree& source, int sourceStartPage, int numOfPages,
                  TgtPageInsertFlages insertFlags);
  // The same with the caller's importer (from the source's document into
  // this one), which then knows the copy of every object the pages took.
  int InsertPages(int afterPage, TgtPDPageTree& source, int sourceStartPage, int numOfPages,
                  TgtPageInsertFlages insertFlags, TgtPDPageImport& import);
  // Replaces pages startPage to startPage + numOfPages - 1 by copies of as
  // many pages of source from sourceStartPage on. Nothing at all unless
  // both ranges are whole, so a replace never only deletes; the source may
  // be this document. The copies go in behind the range before the range
  // is deleted, so a damaged source box (ExBadPage) leaves the range in
  // place with the copies made so far behind it. mergeTextAnnots is not
  // consulted.
  void ReplacePages(int startPage, TgtPDPageTree& source, int sourceStartPage, int numOfPages,
                    bool mergeTextAnnots);
  // Appends copies of this document's pages firstPage to firstPage +
  // numOfPages - 1, in their order, and returns how many were appended
  // (none unless the whole range exists). A copy is a new page dictionary
  // that shares what the original refers to (content streams, fonts,
  // images): only what drawing on a page changes is its own - the page
  // dictionary, its "Contents" array and its resource dictionary with the
  // sub-dictionaries in it - so stamping a copy leaves the original as it
  // was. Attributes the original inherits become the copy's own; its
  // annotations are copied too (each belongs to one page), their links to
  // one another pointing at the copies.
  int AppendPageCopies(int firstPage, int numOfPages);

  // Makes sure the tree is read and its pages from startPages - 1 on are
  // wrapped; the event is not called (see TgtRequestPagesEvent).
  void RequestPages(int startPages, int numOfPages, const TgtRequestPagesEvent& requestPagesEvent);

  // Writes the tree back before a save (nothing when it was never read).
  void Update() override;

 private:
  struct TgtVisitedObjects;

  // Reads the tree once: every page in order, a page object listed again
  // read as a copy of itself, loops and kids that are not pages left out,
  // nodes nested deeper than kMaxTreeDepth not followed.
  void ReadTree();
  void ReadPageTree(TgtPDDictionary* rootDict,
                    const std::shared_ptr<TgtPDInheritedProperty>& rootNode,
                    TgtVisitedObjects& visited);
  // Says when a node's /Count is not the number of pages read under it
  // (those added since pagesBefore).
  void CheckCount(TgtPDDictionary& nodeDict, std::size_t pagesBefore);
  // The dictionary of kid i of a node (an inline one made indirect);
  // again tells whether its object was met before. nullptr when the kid is
  // missing or not a dictionary.
  TgtPDDictionary* KidDictionary(TgtPDArray& kids, std::size_t i, TgtPDDictionary& nodeDict,
                                 TgtVisitedObjects& visited, bool& again);
  void AddReadPage(TgtPDDictionary* dict, const std::shared_ptr<TgtPDInheritedProperty>& node,
                   TgtPDDictionary& nodeDict, bool copy);
  // Notes a place where the tree was read other than written; at is the
  // node or page concerned.
  void Mend(const TgtPDBaseObject& at, std::string what);
  static std::string ObjectName(const TgtPDBaseObject& object);
  TgtPDDictionary* MakeIndirect(TgtPDDictionary* direct);
  TgtPDDictionary* CopyPageDictionary(TgtPDPage& original);
  // A copy of page (of another document) for this tree, not yet listed;
  // nullptr when it cannot be made.
  std::unique_ptr<TgtPDPage> CopyOfPage(TgtPDPage& page, TgtPDPageImport& import);
  // Lists pages so that the first becomes page number afterPage + 1
  // (afterPage beyond the list appends); "Count" is the caller's.
  void PlacePages(int afterPage, std::vector<std::unique_ptr<TgtPDPage>> pages);
  TgtPDInteger* CountObject();
  void AdjustCount(int delta);
  void RemoveAt(std::size_t position);
  void PushDownInheritedAttributes(TgtPDPage& page);

  bool FIsRead = false;
  // Reading the tree had to leave something out or disagree with a Count.
  bool FMended = false;
  std::vector<std::string> FMendings;
  static constexpr std::size_t kMaxMendings = 50;
  std::vector<std::unique_ptr<TgtPDPage>> FPageList;         // index i: page number i + 1
  std::vector<std::unique_ptr<TgtPDIndirectRef>> FPageRefs;  // parallel to FPageList
  TgtPDInteger* FCount = nullptr;  // the root's own "Count" object; belongs to the document
  bool FCountLookedUp = false;
  int FPageNumber = 0;
  std::shared_ptr<TgtPDInheritedProperty> FInheritedProp;  // node of the root
};

}  // namespace rotulix::pdf
