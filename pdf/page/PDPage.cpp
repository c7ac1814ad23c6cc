/*
 * Answers questions about a page from its own dictionary first and from the inherited-attribute
 * chain second, and writes changes to the page's own entries. Wrappers for the page's own boxes
 * and resources are made on first use and kept, while inherited ones are asked for again each
 * time. Assign replaces the dictionary with a copy from another document and therefore drops all
 * those wrappers. Update runs before a save and links the page to the root of its tree.
 */
#include "pdf/page/PDPage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <optional>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDContents.h"
#include "pdf/page/PDInheritedProperty.h"
#include "pdf/page/PDPageImport.h"
#include "pdf/page/PDPageTree.h"
#include "pdf/page/PDResource.h"

namespace rotulix::pdf {

TgtPDPage::TgtPDPage(TgtPDDictionary* pageDict, TgtPDPageTree* pageTree)
    : TgtPDElement(pageDict, pageTree ? pageTree->GetParentDoc() : nullptr, pageTree),
      FPageTree(pageTree) {}

TgtPDPage::~TgtPDPage() = default;

// Gives nullptr for a page made without a dictionary, as one awaiting Assign is, so the methods
// here test the result before using it.
TgtPDDictionary* TgtPDPage::GetPageDict() const { return As<TgtPDDictionary>(FBaseObject); }

void TgtPDPage::SetInheritedProp(std::unique_ptr<TgtPDInheritedProperty> node) {
  FInheritedProp = std::move(node);
}

// Once own is filled, the dictionary is not looked up again, so an entry replaced by other means
// goes unnoticed until Assign clears the wrapper.
const TgtPDRect* TgtPDPage::GetBox(std::string_view key, std::unique_ptr<TgtPDRect>& own,
                                   bool& isInherited) {
  if (!own) {
    const TgtPDDictionary* dict = GetPageDict();
    if (TgtPDBaseObject* value = dict ? dict->LookUp(key) : nullptr) {
      auto* array = As<TgtPDArray>(value);
      // Thrown before own is set, so the next call raises again instead of falling back to an
      // inherited box.
      if (!array) throw ExBadPage();
      own = std::make_unique<TgtPDRect>(array);
    }
  }
  if (own) {
    isInherited = false;
    return own.get();
  }
  const TgtPDRect* inherited = nullptr;
  if (FInheritedProp) {
    inherited = key == "MediaBox" ? FInheritedProp->GetInheritedMediaBox()
                                  : FInheritedProp->GetInheritedCropBox();
  }
  // False also when there is no box at all; only together with a non-null result does it mean that
  // the page has its own.
  isInherited = inherited != nullptr;
  return inherited;
}

const TgtPDRect* TgtPDPage::GetMediaBox() {
  return GetBox("MediaBox", FMediaBox, FIsInheritedMediaBox);
}

const TgtPDRect* TgtPDPage::GetCropBox() {
  return GetBox("CropBox", FCropBox, FIsInheritedCropBox);
}

void TgtPDPage::SetBox(std::string_view key, std::unique_ptr<TgtPDRect>& own, bool& isInherited,
                       double bottom, double right, double top, double left) {
  TgtPDDictionary* dict = GetPageDict();
  if (!dict) return;
  // An array already present is wrapped and updated through the wrapper; only a page without one
  // gets a new array.
  if (!own) {
    if (auto* array = dict->LookUpAs<TgtPDArray>(key)) own = std::make_unique<TgtPDRect>(array);
  }
  if (own) {
    own->SetLeft(left);
    own->SetTop(top);
    own->SetRight(right);
    own->SetBottom(bottom);
    dict->SetIsChanged(true);
  } else {
    // Also replaces an entry that is present but not an array.
    auto array = std::make_unique<TgtPDArray>(FParentDoc);
    // The array order differs from the parameter order: bottom 792, right 612, top 0, left 0 is
    // stored as [0 0 612 792].
    for (double value : {left, top, right, bottom}) array->Add(std::make_unique<TgtPDReal>(value));
    // Taken before the move, because the dictionary owns the array afterwards and the wrapper
    // still needs its address.
    TgtPDArray* kept = array.get();
    dict->SetKeyValue(key, std::move(array));
    own = std::make_unique<TgtPDRect>(kept);
  }
  isInherited = false;
}

void TgtPDPage::SetMediaBox(double bottom, double right, double top, double left) {
  SetBox("MediaBox", FMediaBox, FIsInheritedMediaBox, bottom, right, top, left);
}

void TgtPDPage::SetCropBox(double bottom, double right, double top, double left) {
  SetBox("CropBox", FCropBox, FIsInheritedCropBox, bottom, right, top, left);
}

int TgtPDPage::GetRotate() {
  const TgtPDDictionary* dict = GetPageDict();
  // An own entry of the wrong type hides the inherited rotation and gives 0. The clamp keeps a
  // huge value within int: 3000000000 becomes 2147483647.
  if (const TgtPDBaseObject* own = dict ? dict->LookUp("Rotate") : nullptr) {
    const auto* integer = As<TgtPDInteger>(own);
    return integer ? static_cast<int>(std::clamp<std::int64_t>(integer->GetValue(), INT32_MIN,
                                                               INT32_MAX))
                   : 0;
  }
  return FInheritedProp ? FInheritedProp->GetInheritedRotate() : 0;
}

void TgtPDPage::SetRotate(int value) {
  TgtPDDictionary* dict = GetPageDict();
  if (!dict) return;
  // The remainder keeps the sign: 450 is stored as 90, and -90 stays -90.
  const int stored = value % 360;
  if (auto* own = dict->LookUpAs<TgtPDInteger>("Rotate")) {
    own->SetValue(stored);
    own->SetIsChanged(true);
    dict->SetIsChanged(true);
  } else {
    dict->SetKeyValue("Rotate", std::make_unique<TgtPDInteger>(stored));
  }
}

// Unlike "Rotate", an own "Resources" entry that is not a dictionary does not hide the inherited
// one.
TgtPDResource* TgtPDPage::GetResource() {
  if (!FResource) {
    const TgtPDDictionary* dict = GetPageDict();
    if (auto* resources = dict ? dict->LookUpAs<TgtPDDictionary>("Resources") : nullptr) {
      FResource = std::make_unique<TgtPDResource>(resources, FParentDoc, this);
    }
  }
  if (FResource) return FResource.get();
  return FInheritedProp ? FInheritedProp->GetInheritedResource() : nullptr;
}

TgtPageSize TgtPDPage::GetPageSize() {
  // GetCropBox includes inheritance, so an inherited crop box wins over the page's own media box.
  const TgtPDRect* box = GetCropBox();
  if (!box || !box->IsValid()) box = GetMediaBox();
  if (!box || !box->IsValid()) return {612, 792};
  // The absolute values allow for corners given in either order.
  return {std::abs(box->Right() - box->Left()), std::abs(box->Bottom() - box->Top())};
}

int TgtPDPage::GetNormalizedRotate() {
  // Adding 360 brings negative remainders into range: -90 becomes 270. The next line then rounds
  // down to a quarter, so 100 becomes 90.
  const int rotate = ((GetRotate() % 360) + 360) % 360;
  return rotate - rotate % 90;
}

double TgtPDPage::GetNativeYPos(double y) {
  const TgtPageSize size = GetPageSize();
  const int rotate = GetNormalizedRotate();
  // A quarter turn puts the width upright. On a 612 x 792 page, y = 100 gives 692 unturned and 512
  // at 90 degrees.
  const double height = rotate == 90 || rotate == 270 ? size.Width : size.Height;
  if (height == 0) return 0;
  return std::abs(height - y);
}

void TgtPDPage::AddResource(TgtPDResourceType type, const std::string& name,
                            TgtPDBaseObject* object) {
  TgtPDDictionary* dict = GetPageDict();
  // Checked first, so that a type without a resource subdictionary does not leave the page with a
  // needless new "Resources".
  if (!dict || !object || !FParentDoc || ResourceSubDictionaryKey(type).empty()) return;
  TgtPDResource* resource = GetResource();
  if (!resource) {
    auto fresh = std::make_unique<TgtPDDictionary>(FParentDoc, FParentDoc->NewObjectNumber(), 0);
    auto* added = As<TgtPDDictionary>(FParentDoc->AddToCollection(std::move(fresh)));
    // The page holds only a reference; the dictionary itself belongs to the document's collection.
    dict->SetKeyValue("Resources",
                      std::make_unique<TgtPDIndirectRef>(added->ObjNumber(), added->GenNumber()));
    FResource = std::make_unique<TgtPDResource>(added, FParentDoc, this);
    resource = FResource.get();
  }
  resource->AddEntry(type, name, object);
  dict->SetIsChanged(true);
}

namespace {

using TgtBoxNumbers = std::array<double, 4>;  // array order: left, top, right, bottom

// Copies the numbers out of the wrapper; a missing box and an invalid one both come back empty.
std::optional<TgtBoxNumbers> NumbersOf(const TgtPDRect* box) {
  if (!box || !box->IsValid()) return std::nullopt;
  return TgtBoxNumbers{box->Left(), box->Top(), box->Right(), box->Bottom()};
}

std::unique_ptr<TgtPDArray> BoxArray(const TgtBoxNumbers& numbers, TgtPDBaseDoc* doc) {
  auto array = std::make_unique<TgtPDArray>(doc);
  for (double value : numbers) array->Add(std::make_unique<TgtPDReal>(value));
  return array;
}

}  // namespace

void TgtPDPage::Assign(TgtPDPage& source) {
  // This import lasts for one page. To copy several pages that share fonts or images, pass one
  // import to the other overload, or the shared objects are copied for each page.
  TgtPDPageImport import(FParentDoc, source.GetParentDoc());
  Assign(source, import);
}

void TgtPDPage::Assign(TgtPDPage& source, TgtPDPageImport& import) {
  TgtPDDictionary* sourceDict = source.GetPageDict();
  if (!sourceDict || !FParentDoc) return;
  // The boxes are read first, so that a damaged one ends the import before
  // the source is touched or anything is added to this document.
  const std::optional<TgtBoxNumbers> mediaBox = NumbersOf(source.GetMediaBox());
  std::optional<TgtBoxNumbers> cropBox = NumbersOf(source.GetCropBox());
  if (!cropBox) cropBox = mediaBox;

  if (!sourceDict->LookUpAs<TgtPDDictionary>("Resources")) {
    // Resources inherited from any level of the source's tree; the copy
    // will sit directly under this document's root.
    if (TgtPDResource* inherited = source.GetResource()) {
      import.SetInheritedResources(sourceDict, inherited->GetBaseObject());
    }
  }
  std::unique_ptr<TgtPDBaseObject> copy = import.Duplicate(sourceDict);

  TgtPDDictionary* dict = nullptr;
  // An indirect source comes back as a reference, so the copied dictionary is fetched from this
  // document by its new number.
  if (copy && copy->IsIndirectRef()) {
    dict = As<TgtPDDictionary>(FParentDoc->GetObject(copy->ObjNumber()));
  } else if (As<TgtPDDictionary>(copy.get())) {
    // A page dictionary written inline has a direct copy; the page tree
    // refers to pages by number, so it becomes an indirect object.
    copy->SetObjNumber(FParentDoc->NewObjectNumber());
    copy->SetGenNumber(0);
    dict = As<TgtPDDictionary>(FParentDoc->AddToCollection(std::move(copy)));
  }
  if (!dict) {
    // Nothing to copy (an empty dictionary): the page is still a page.
    auto empty = std::make_unique<TgtPDDictionary>(FParentDoc, FParentDoc->NewObjectNumber(), 0);
    empty->Add("Type", std::make_unique<TgtPDName>("Page"));
    dict = As<TgtPDDictionary>(FParentDoc->AddToCollection(std::move(empty)));
  }
  dict->SetIsChanged(true);
  dict->SetIsWritten(false);
  FBaseObject = dict;
  // These wrappers describe the previous dictionary. FCurrentCS points into FContents and would
  // dangle if it were not cleared along with it.
  FMediaBox.reset();
  FCropBox.reset();
  FResource.reset();
  FContents.reset();
  FCurrentCS = nullptr;
  FIsInheritedMediaBox = false;
  FIsInheritedCropBox = false;

  // Only a box the copy lacks is added, so one copied with the dictionary stays as it is. An
  // inherited box has to be written out because the source's ancestors are not above the copy.
  if (!dict->LookupRefObj("MediaBox") && mediaBox) dict->Add("MediaBox", BoxArray(*mediaBox, FParentDoc));
  if (!dict->LookupRefObj("CropBox") && cropBox) dict->Add("CropBox", BoxArray(*cropBox, FParentDoc));
}

std::unique_ptr<TgtPDBaseObject> TgtPDPage::DuplicateObject(TgtPDBaseObject* source,
                                                            TgtPDBaseDoc* sourceDoc) {
  if (!FParentDoc) return nullptr;
  TgtPDPageImport import(FParentDoc, sourceDoc);
  return import.Duplicate(source);
}

void TgtPDPage::Update() {
  TgtPDDictionary* dict = GetPageDict();
  if (!dict) return;
  dict->SetIsChanged(true);
  dict->SetIsWritten(false);
  // This may be an ancestor's wrapper when the page has no resources of its own.
  if (TgtPDResource* resource = GetResource()) resource->Update();
  // Removed even if no new "Parent" can follow, so that no outdated reference stays behind.
  dict->Remove("Parent");
  const TgtPDBaseObject* root = FParentElement ? FParentElement->GetBaseObject() : nullptr;
  // A root that is not an indirect object cannot be referred to; the page
  // tree makes its root indirect when it is read, so this is the rare case
  // of a page outside any tree.
  if (root && !root->IsDirect()) {
    dict->Add("Parent", std::make_unique<TgtPDIndirectRef>(root->ObjNumber(), root->GenNumber()));
  }
}

}  // namespace rotulix::pdf
