#pragma once

#include "pdf/page/PDXObject.h"

namespace rotulix::pdf {

// A PostScript XObject: kept so that its resource entry is known; nothing
// renders it.
class TgtPDPostScript : public TgtPDXObject {
 public:
  TgtPDPostScript(TgtPDBaseObject* xobject, TgtPDBaseDoc* parentDoc, TgtPDElement* resourceObject,
                  std::string tagName)
      : TgtPDXObject(xobject, parentDoc, resourceObject, std::move(tagName), xtPostScript) {}
};

}  // namespace rotulix::pdf
