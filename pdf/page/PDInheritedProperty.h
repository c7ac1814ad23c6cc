#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "pdf/core/PDElement.h"
#include "pdf/core/PDRect.h"

namespace rotulix::pdf {

class TgtPDDictionary;
class TgtPDResource;

// One link of the chain through which a page finds the attributes it may
// inherit from the "Pages" nodes above it: "Resources", "MediaBox",
// "CropBox" and "Rotate". There is one node per "Pages" dictionary and one
// per page. A node keeps its parent alive through a shared pointer, so the
// nodes of the "Pages" levels live exactly as long as some page below them.
//
// Each question is answered from the node's own dictionary first and then
// from the nearest ancestor that has the attribute.
class TgtPDInheritedProperty : public TgtPDElement {
 public:
  TgtPDInheritedProperty(TgtPDDictionary* nodeDict, TgtPDBaseDoc* parentDoc,
                         std::shared_ptr<TgtPDInheritedProperty> parentNode);
  ~TgtPDInheritedProperty() override;

  TgtPDDictionary* GetNodeDict() const;
  TgtPDInheritedProperty* GetParentNode() const { return FParentNode.get(); }

  // This node's own value or the nearest ancestor's; nullptr / 0 when none.
  // The resource wrapper is made (and owned) by the node whose dictionary
  // holds "Resources"; lower nodes hand out that same wrapper.
  TgtPDResource* GetResource();
  const TgtPDRect* GetMediaBox();
  const TgtPDRect* GetCropBox();
  int GetRotate();

  // The same questions skipping this node's own dictionary: what a page
  // inherits when it lacks the attribute itself.
  TgtPDResource* GetInheritedResource();
  const TgtPDRect* GetInheritedMediaBox();
  const TgtPDRect* GetInheritedCropBox();
  int GetInheritedRotate();

  // True when this node's own dictionary holds a usable value for key
  // ("Resources" a dictionary, a box an array, "Rotate" an integer).
  bool HasOwnAttribute(std::string_view key) const;

 private:
  const TgtPDRect* ResolveBox(std::string_view key, std::unique_ptr<TgtPDRect>& cache,
                              bool& resolved);

  std::shared_ptr<TgtPDInheritedProperty> FParentNode;
  std::unique_ptr<TgtPDResource> FResource;  // only when this node holds the dictionary
  TgtPDResource* FResolvedResource = nullptr;
  bool FResourceResolved = false;
  // A node keeps its own copy of a box, also of an inherited one.
  std::unique_ptr<TgtPDRect> FMediaBox;
  std::unique_ptr<TgtPDRect> FCropBox;
  bool FMediaBoxResolved = false;
  bool FCropBoxResolved = false;
  std::optional<int> FRotate;
};

}  // namespace rotulix::pdf
