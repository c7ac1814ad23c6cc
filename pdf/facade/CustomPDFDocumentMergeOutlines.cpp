// Carrying the outlines of merged files over into the facade's outline,
// with an optional title entry per file.
#include <unordered_set>
#include <vector>

#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDString.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/PDFOutline.h"

namespace rotulix::pdf {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<TgtPDIndirectRef> RefTo(const TgtPDBaseObject& object) {
  return std::make_unique<TgtPDIndirectRef>(object.ObjNumber(), object.GenNumber());
}

// The items root gained after oldLast (all of them when it had none) move
// in front of the ones it held before. Files are merged from the last to
// the first, so each file's items go in front of those of the files after
// it, and the outline lists the files in the order they were given.
void MoveNewItemsToTheFront(TgtPDDictionary& root, TgtPDDictionary* oldFirst,
                            TgtPDDictionary* oldLast) {
  if (!oldFirst || !oldLast || oldFirst->IsDirect() || oldLast->IsDirect()) return;
  auto* newFirst = oldLast->LookUpAs<TgtPDDictionary>("Next");
  auto* newLast = root.LookUpAs<TgtPDDictionary>("Last");
  if (!newFirst || !newLast || newFirst->IsDirect() || newLast->IsDirect() || newLast == oldLast) {
    return;
  }
  oldLast->Remove("Next");
  newFirst->Remove("Prev");
  newLast->SetKeyValue("Next", RefTo(*oldFirst));
  oldFirst->SetKeyValue("Prev", RefTo(*newLast));
  root.SetKeyValue("First", RefTo(*newFirst));
  root.SetKeyValue("Last", RefTo(*oldLast));
  for (TgtPDDictionary* changed : {oldLast, newFirst, newLast, oldFirst, &root}) {
    changed->SetIsChanged(true);
  }
}

}  // namespace

std::optional<TgtPDFOutline> TgtPDFDocument::GetBookmarkRoot() {
  if (!FPDDoc || !FIsLoaded) return std::nullopt;
  const auto root = TgtPDBookmark::GetRoot(*FPDDoc);
  if (!root) return std::nullopt;
  return TgtPDFOutline(*root);
}

void TgtPDFDocument::MergeOutlineOf(TgtPDFDocument& tempDoc, fs::path fileName,
                                    int pageCountBefore) {
  std::unique_ptr<TgtPDFAction> action = std::make_unique<TgtPDFGoToAction>(1);
  TgtBookmarkAttribute attribute;
  std::string title;
  if (OnBookmarkMerge) OnBookmarkMerge(*this, fileName, title, action, attribute);
  MergeBookMark(tempDoc, pageCountBefore, attribute, action.get(), title);
}

void TgtPDFDocument::MergeBookMark(TgtPDFDocument& tempDoc, int pageNo,
                                   const TgtBookmarkAttribute& bookmarkAttribute,
                                   const TgtPDFAction* action, const std::string& title) {
  if (!FPDDoc) return;
  auto parent = TgtPDBookmark::GetRoot(*FPDDoc);
  // New items refer to their parent by number.
  if (!parent || parent->GetDict()->IsDirect()) return;
  const auto source = tempDoc.FPDDoc ? TgtPDBookmark::FindRoot(*tempDoc.FPDDoc) : std::nullopt;
  const auto first = source ? source->GetFirst() : std::nullopt;
  if (!first) return;
  TgtPDDictionary& rootDict = *parent->GetDict();
  TgtPDDictionary* oldFirst = rootDict.LookUpAs<TgtPDDictionary>("First");
  TgtPDDictionary* oldLast = rootDict.LookUpAs<TgtPDDictionary>("Last");
  if (!title.empty()) {
    TgtPDFOutline root(*parent);
    const TgtPDFOutline entry =
        action ? root.AddChild(title, *action, bookmarkAttribute)
               : TgtPDFOutline(parent->AddChild(OutlineTitle(title),
                                                OutlineLookOf(bookmarkAttribute), "A", nullptr));
    parent = entry.GetItem();
  }
  CreateTree(*first, *parent, pageNo);
  MoveNewItemsToTheFront(rootDict, oldFirst, oldLast);
}

// Copies the items from first on (with their siblings and descendants, in
// order) below parent. The file's pages were just put in front, so an
// item's page number in its file is its page number here.
void TgtPDFDocument::CreateTree(const TgtPDBookmark& first, const TgtPDBookmark& parent,
                                int /*sourcePage*/) {
  CopyOutlineItems(first, parent, [this](const TgtPDBookmark& item, TgtPDBookmark& parentCopy) {
    TgtPDFDestination destination;
    destination.PageNo = std::max(1, item.GetDestPageNumber());
    auto target = MakeDestinationArray(*FPDDoc, destination);
    auto copiedTitle = std::make_unique<TgtPDString>(item.GetTitleBytes(), false);
    return parentCopy.AddChild(std::move(copiedTitle), TgtPDOutlineLook{}, "Dest",
                               std::move(target));
  });
}

}  // namespace rotulix::pdf
