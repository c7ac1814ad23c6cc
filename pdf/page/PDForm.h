#pragma once

#include <memory>
#include <vector>

#include "pdf/page/PDXObject.h"

namespace rotulix::pdf {

class TgtPDResource;

// A form XObject: a content stream with its own resources, bounding box
// and matrix.
class TgtPDForm : public TgtPDXObject {
 public:
  TgtPDForm(TgtPDBaseObject* xobject, TgtPDBaseDoc* parentDoc, TgtPDElement* resourceObject,
            std::string tagName);
  ~TgtPDForm() override;

  // The form's own "Resources", or the resources given to it (a form without
  // its own resources uses those of the page or form that paints it); nullptr
  // when there are none.
  TgtPDResource* GetResources();
  bool HasOwnResources() const;
  // For a form without resources of its own; not owned.
  void SetResources(TgtPDResource* resources) { FGivenResources = resources; }

  // "BBox" as four numbers (empty when missing or malformed).
  std::vector<double> GetBBox() const;
  // "Matrix" as six numbers, the identity when missing or malformed.
  std::vector<double> GetMatrix() const;

 private:
  std::unique_ptr<TgtPDResource> FOwnResources;
  TgtPDResource* FGivenResources = nullptr;
};

}  // namespace rotulix::pdf
