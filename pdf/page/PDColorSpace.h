#pragma once

#include <string>

#include "pdf/core/PDElement.h"

namespace rotulix::pdf {

// One entry of a resource dictionary's "ColorSpace": its resource name and
// its family ("ICCBased", "Indexed", "DeviceRGB", ...).
class TgtPDColorSpace : public TgtPDElement {
 public:
  TgtPDColorSpace(TgtPDBaseObject* colorSpace, TgtPDBaseDoc* parentDoc, TgtPDElement* parentElement,
                  std::string tag);

  const std::string& GetTag() const { return FTag; }
  // The family name: the name itself, or the first element of an array.
  std::string GetFamily() const;

 private:
  std::string FTag;
};

}  // namespace rotulix::pdf
