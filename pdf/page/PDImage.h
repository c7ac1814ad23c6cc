#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pdf/page/PDXObject.h"

namespace rotulix::pdf {

class TgtPDStream;

// An image XObject, or the dictionary of an inline image, read lazily: each
// value is looked up the first time it is asked for, under its full key or
// the abbreviation inline images use ("Width" or "W", ...), and kept.
class TgtPDImage : public TgtPDXObject {
 public:
  TgtPDImage(TgtPDBaseObject* xobject, TgtPDBaseDoc* parentDoc, TgtPDElement* resourceObject,
             std::string tagName, bool isInlineImage = false);

  // Pixel size; 0 when missing or not a number.
  int GetWidth();
  int GetHeight();
  // Bits per component; 1 for an image mask without the entry, else 0 when
  // missing.
  int GetBitsPerComponent();
  // The colour space: a device space's name as it stands, a name defined in
  // the "ColorSpace" resources of the page or resources that own the image
  // resolved to its definition, or an array; nullptr when missing or when a
  // named space is not defined. Belongs to the document.
  TgtPDBaseObject* GetColorSpace();
  // The colour space as a name ("DeviceRGB", or the first element's name
  // for an array such as [/Indexed ...]); empty when there is none.
  std::string GetColorSpaceName();
  bool GetImageMask();
  // "Mask": a stencil stream or a colour-key array; nullptr when absent.
  TgtPDBaseObject* GetMask();
  TgtPDStream* GetSoftmask();
  bool GetInterpolate();
  // The rendering intent name; empty when absent.
  std::string GetIntentType();
  bool GetIsInlineImage() const { return FIsInlineImage; }
  bool GetHasColorKeyMask();
  // "Decode" or "D" as numbers; empty when absent or malformed.
  const std::vector<double>& GetDecode();

 private:
  TgtPDBaseObject* LookUpEither(std::string_view key, std::string_view abbreviation) const;
  int ReadDimension(std::string_view key, std::string_view abbreviation) const;
  TgtPDDictionary* OwnerResources() const;

  int FWidth = -1;
  int FHeight = -1;
  int FImageMask = -1;
  int FBitsPerComponent = -1;
  std::optional<TgtPDBaseObject*> FColorSpace;
  bool FIsInlineImage;
  std::optional<std::vector<double>> FDecode;
};

}  // namespace rotulix::pdf
