/*
 * Answers what a page tree node's inheritable attributes are, on first demand, by trying the
 * node's own dictionary and then the parent node. The climb goes through the parent's public
 * getters, which remember their own answers too, so one question fills each node it passes.
 * Answers are not dropped again here: a key added to a dictionary after the first question does
 * not change what the node returns.
 */
#include "pdf/page/PDInheritedProperty.h"

#include <algorithm>
#include <cstdint>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/page/PDResource.h"

namespace rotulix::pdf {

// Bases are initialised before members, so the raw pointer is taken before parentNode is moved
// from.
TgtPDInheritedProperty::TgtPDInheritedProperty(TgtPDDictionary* nodeDict, TgtPDBaseDoc* parentDoc,
                                               std::shared_ptr<TgtPDInheritedProperty> parentNode)
    : TgtPDElement(nodeDict, parentDoc, parentNode.get()), FParentNode(std::move(parentNode)) {}

// Defined here because the unique pointer to TgtPDResource needs the complete type, which the
// header only declares.
TgtPDInheritedProperty::~TgtPDInheritedProperty() = default;

TgtPDDictionary* TgtPDInheritedProperty::GetNodeDict() const {
  return As<TgtPDDictionary>(FBaseObject);
}

bool TgtPDInheritedProperty::HasOwnAttribute(std::string_view key) const {
  const TgtPDDictionary* dict = GetNodeDict();
  const TgtPDBaseObject* value = dict ? dict->LookUp(key) : nullptr;
  if (!value) return false;
  if (key == "Resources") return value->IsDict();
  if (key == "Rotate") return value->IsInteger();
  // Any other key is taken for a box name.
  return value->IsArray();
}

TgtPDResource* TgtPDInheritedProperty::GetResource() {
  if (!FResourceResolved) {
    // The flag is kept apart from the pointer so that "no resources" is remembered as well and the
    // chain is not climbed again.
    FResourceResolved = true;
    if (HasOwnAttribute("Resources")) {
      FResource = std::make_unique<TgtPDResource>(
          GetNodeDict()->LookUpAs<TgtPDDictionary>("Resources"), FParentDoc, this);
      FResolvedResource = FResource.get();
    } else {
      FResolvedResource = GetInheritedResource();
    }
  }
  return FResolvedResource;
}

TgtPDResource* TgtPDInheritedProperty::GetInheritedResource() {
  return FParentNode ? FParentNode->GetResource() : nullptr;
}

const TgtPDRect* TgtPDInheritedProperty::ResolveBox(std::string_view key,
                                                    std::unique_ptr<TgtPDRect>& cache,
                                                    bool& resolved) {
  if (!resolved) {
    resolved = true;
    if (HasOwnAttribute(key)) {
      // The caller must pass the cache and flag that belong to key, or one box would be returned
      // for the other.
      cache = std::make_unique<TgtPDRect>(GetNodeDict()->LookUpAs<TgtPDArray>(key));
    } else if (FParentNode) {
      const TgtPDRect* inherited =
          key == "MediaBox" ? FParentNode->GetMediaBox() : FParentNode->GetCropBox();
      if (inherited) cache = inherited->Clone();
    }
  }
  return cache.get();
}

const TgtPDRect* TgtPDInheritedProperty::GetMediaBox() {
  return ResolveBox("MediaBox", FMediaBox, FMediaBoxResolved);
}

const TgtPDRect* TgtPDInheritedProperty::GetCropBox() {
  return ResolveBox("CropBox", FCropBox, FCropBoxResolved);
}

const TgtPDRect* TgtPDInheritedProperty::GetInheritedMediaBox() {
  return FParentNode ? FParentNode->GetMediaBox() : nullptr;
}

const TgtPDRect* TgtPDInheritedProperty::GetInheritedCropBox() {
  return FParentNode ? FParentNode->GetCropBox() : nullptr;
}

int TgtPDInheritedProperty::GetRotate() {
  if (!FRotate) {
    // A "Rotate" that is not an integer counts as absent here, so the
    // search goes on upwards.
    if (HasOwnAttribute("Rotate")) {
      // Clamping keeps a value too large for int from wrapping: 3000000000 becomes 2147483647.
      FRotate = static_cast<int>(std::clamp<std::int64_t>(
          GetNodeDict()->LookUpAs<TgtPDInteger>("Rotate")->GetValue(), INT32_MIN, INT32_MAX));
    } else {
      FRotate = GetInheritedRotate();
    }
  }
  return *FRotate;
}

int TgtPDInheritedProperty::GetInheritedRotate() {
  // The topmost node ends the climb with 0.
  return FParentNode ? FParentNode->GetRotate() : 0;
}

}  // namespace rotulix::pdf
