#pragma once

#include "pdf/core/PDElement.h"

namespace rotulix::pdf {

class TgtPDDictionary;

// A view over one resource dictionary (the "Resources" entry of a page or of
// a node of the page tree). Pages that inherit their resources share the
// wrapper of the node that holds the dictionary.
//
// The typed lists of fonts, graphics states, XObjects and colour spaces are
// not kept yet; they arrive with resource adding and page drawing.
class TgtPDResource : public TgtPDElement {
 public:
  TgtPDResource(TgtPDDictionary* resourceDict, TgtPDBaseDoc* parentDoc,
                TgtPDElement* parentElement);

  TgtPDDictionary* GetResourceDict() const;

  // Before a save. There is no cached state yet that could differ from the
  // dictionary, so the dictionary is already what gets written.
  void Update() override {}
};

}  // namespace rotulix::pdf
