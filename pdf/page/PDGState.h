#pragma once

#include <string>

#include "pdf/core/PDElement.h"

namespace rotulix::pdf {

class TgtPDDictionary;

// One extended graphics state of a resource dictionary. The alpha values
// are read on first request; -1 means the entry is absent.
class TgtPDGState : public TgtPDElement {
 public:
  TgtPDGState(TgtPDBaseObject* stateDict, TgtPDBaseDoc* parentDoc, TgtPDElement* parentElement,
              std::string tag);

  const std::string& GetTag() const { return FTag; }
  double GetStrokeAlpha();
  double GetNonStrokeAlpha();
  TgtPDDictionary* GetSMask() const;
  double GetLineWidth() const { return 0; }
  int GetLineCap() const { return 0; }

 private:
  double ReadAlpha(const char* key) const;

  std::string FTag;
  double FStrokeAlpha = -1.0;
  double FNonStrokeAlpha = -1.0;
  bool FStrokeAlphaRead = false;
  bool FNonStrokeAlphaRead = false;
};

}  // namespace rotulix::pdf
