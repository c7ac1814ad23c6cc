// Copies of a document's own pages that share their content with the
// originals (TgtPDPageTree::AppendPageCopies).
#include <unordered_map>

#include "pdf/core/ObjectCopy.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/page/DestinationCopies.h"
#include "pdf/page/PDInheritedProperty.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDPageTree.h"
#include "pdf/page/PDResource.h"

namespace rotulix::pdf {

namespace {

// A direct copy of object (resolved through doc): containers are copied
// one level deep, what they refer to stays shared.
std::unique_ptr<TgtPDBaseObject> DirectCopy(TgtPDBaseObject* object, TgtPDBaseDoc* doc) {
  TgtPDBaseObject* resolved = ResolveReference(object, doc);
  // A reference that leads nowhere gives null, which callers have to expect.
  if (!resolved) return nullptr;
  auto copy = CopyObject(*resolved, doc);
  // The copy will sit inside its owner, so it must not carry an object number, which would name
  // the original.
  copy->SetObjNumber(TgtPDBaseObject::kDirectObject);
  copy->SetGenNumber(0);
  return copy;
}

// A resource dictionary of the page's own: the dictionary and each
// sub-dictionary in it (fonts, images, graphics states...) copied, the
// resources themselves shared.
std::unique_ptr<TgtPDDictionary> OwnResources(TgtPDBaseObject* resources, TgtPDBaseDoc* doc) {
  auto own = std::make_unique<TgtPDDictionary>(doc);
  auto* source = As<TgtPDDictionary>(ResolveReference(resources, doc));
  // Resources that cannot be resolved give an empty dictionary, not null.
  if (!source) return own;
  for (std::size_t i = 0; i < source->GetLength(); ++i) {
    const std::string* key = source->GetKey(i);
    TgtPDBaseObject* value = source->GetValue(i);
    if (!key || !value) continue;
    // A sub-dictionary is written inline even if the source refers to it. With "Font" as 5 0 R
    // holding F1 as 9 0 R, the copy gets its own "Font" whose F1 is still 9 0 R, so a font added
    // to the copy later does not appear on the original page.
    if (As<TgtPDDictionary>(ResolveReference(value, doc))) {
      if (auto copy = DirectCopy(value, doc)) own->Add(*key, std::move(copy));
    } else {
      own->Add(*key, CopyObject(*value, doc));
    }
  }
  return own;
}

// The object must be indirect, since a direct one has no number to refer to.
std::unique_ptr<TgtPDIndirectRef> RefTo(const TgtPDBaseObject& object) {
  return std::make_unique<TgtPDIndirectRef>(object.ObjNumber(), object.GenNumber());
}

// Each annotation of annots copied as a new indirect object whose "P" is
// page; "Popup", "Parent" and "IRT" links between annotations of the same
// page point at the copies. Returns the new "Annots" array.
std::unique_ptr<TgtPDArray> CopyAnnotations(TgtPDBaseObject* annots, const TgtPDDictionary& page,
                                            TgtPDBaseDoc* doc) {
  auto* source = As<TgtPDArray>(ResolveReference(annots, doc));
  auto copies = std::make_unique<TgtPDArray>(doc);
  if (!source) return copies;
  // Links are mended in a second pass because they can point forwards: if annotation 20 becomes 41
  // and its "Popup" 21 becomes 42, the number 42 is not yet known when 20 is copied.
  std::unordered_map<std::uint32_t, std::uint32_t> renumbered;
  std::vector<TgtPDDictionary*> made;
  for (std::size_t i = 0; i < source->GetLength(); ++i) {
    auto* annotation = As<TgtPDDictionary>(ResolveReference(source->Get(i), doc));
    // Entries that are not dictionaries are dropped, so the new array can be shorter than the
    // source.
    if (!annotation) continue;
    const std::uint32_t number = doc->NewObjectNumber();
    auto copy = std::make_unique<TgtPDDictionary>(doc);
    copy->Assign(*annotation);
    copy->SetObjNumber(number);
    copy->SetGenNumber(0);
    // An annotation without "P" does not gain one.
    if (copy->LookupRefObj("P")) copy->SetKeyValue("P", RefTo(page));
    copy->SetIsChanged(true);
    auto* added = As<TgtPDDictionary>(doc->AddToCollection(std::move(copy)));
    // Only an indirect annotation can be the target of a link, so direct ones need no mapping.
    if (!annotation->IsDirect()) renumbered[annotation->ObjNumber()] = added->ObjNumber();
    made.push_back(added);
    copies->Add(RefTo(*added));
  }
  for (TgtPDDictionary* copy : made) {
    for (const char* link : {"Popup", "Parent", "IRT"}) {
      const TgtPDBaseObject* target = copy->LookupRefObj(link);
      if (!target || !target->IsIndirectRef()) continue;
      // A target outside this page's annotations, such as a form field that is the "Parent" of a
      // widget, is not in the map and stays shared with the original.
      if (const auto found = renumbered.find(target->ObjNumber()); found != renumbered.end()) {
        copy->SetKeyValue(link, std::make_unique<TgtPDIndirectRef>(found->second, 0));
      }
    }
  }
  return copies;
}

}  // namespace

// Builds the copy's dictionary and adds it to the document. The original must have a dictionary,
// and the caller has to set "Parent", which is removed here.
TgtPDDictionary* TgtPDPageTree::CopyPageDictionary(TgtPDPage& original) {
  TgtPDDictionary* source = original.GetPageDict();
  auto dict = std::make_unique<TgtPDDictionary>(FParentDoc);
  dict->Assign(*source);
  dict->SetObjNumber(FParentDoc->NewObjectNumber());
  dict->SetGenNumber(0);
  dict->Remove("Parent");
  // An array of content streams is copied so that a stream later inserted for one page does not
  // show up on the other. A single stream needs no copy and stays shared.
  if (TgtPDBaseObject* contents = source->LookupRefObj("Contents");
      contents && As<TgtPDArray>(ResolveReference(contents, FParentDoc))) {
    dict->SetKeyValue("Contents", DirectCopy(contents, FParentDoc));
  }
  // GetResource also finds inherited resources, so the copy has its own dictionary in either case.
  if (TgtPDResource* resources = original.GetResource()) {
    dict->SetKeyValue("Resources", OwnResources(resources->GetBaseObject(), FParentDoc));
  }
  dict->SetIsChanged(true);
  dict->SetIsWritten(false);
  auto* added = As<TgtPDDictionary>(FParentDoc->AddToCollection(std::move(dict)));
  // This waits until the new page has its number, because the "P" of each copied annotation refers
  // to it.
  if (TgtPDBaseObject* annots = source->LookupRefObj("Annots")) {
    added->SetKeyValue("Annots", CopyAnnotations(annots, *added, FParentDoc));
  }
  return added;
}

int TgtPDPageTree::AppendPageCopies(int firstPage, int numOfPages) {
  ReadTree();
  TgtPDDictionary* root = GetRootDict();
  const std::int64_t last = static_cast<std::int64_t>(firstPage) + numOfPages - 1;
  if (!root || root->IsDirect() || !FParentDoc || firstPage < 1 || numOfPages < 1 ||
      last > static_cast<std::int64_t>(FPageList.size())) {
    return 0;
  }
  std::vector<std::pair<TgtPDDictionary*, TgtPDDictionary*>> copied;
  for (int i = 0; i < numOfPages; ++i) {
    TgtPDPage& original = *FPageList[static_cast<std::size_t>(firstPage - 1 + i)];
    TgtPDDictionary* dict = CopyPageDictionary(original);
    copied.emplace_back(original.GetPageDict(), dict);
    dict->SetKeyValue("Parent", RefTo(*root));

    auto page = std::make_unique<TgtPDPage>(dict, this);
    page->SetInheritedProp(
        std::make_unique<TgtPDInheritedProperty>(dict, FParentDoc, FInheritedProp));
    // What the original inherits from its place in the tree becomes the
    // copy's own.
    if (const TgtPDRect* box = original.GetMediaBox(); box && original.IsInheritedMediaBox()) {
      page->SetMediaBox(box->Bottom(), box->Right(), box->Top(), box->Left());
    }
    if (const TgtPDRect* box = original.GetCropBox(); box && original.IsInheritedCropBox()) {
      page->SetCropBox(box->Bottom(), box->Right(), box->Top(), box->Left());
    }
    if (const int rotate = original.GetRotate(); rotate != 0 && !dict->LookupRefObj("Rotate")) {
      page->SetRotate(rotate);
    }
    page->SetPageNum(static_cast<int>(FPageList.size()) + 1);
    FPageList.push_back(std::move(page));
    FPageRefs.push_back(std::make_unique<TgtPDIndirectRef>(dict->ObjNumber(), 0));
    AdjustCount(+1);
  }
  // Links between pages of the range point at the copies.
  MendCopiedAnnotations(copied, *FParentDoc);
  FIsChanged = true;
  return numOfPages;
}

}  // namespace rotulix::pdf
