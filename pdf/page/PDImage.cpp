/*
 * Interprets an image dictionary, accepting full keys and inline abbreviations alike. Size, depth,
 * mask flag, colour space and decode array are kept after the first request, so later changes to
 * the dictionary do not show in them; the other values are looked up each time. Named colour
 * spaces are resolved through the resources of the parent element, and the depth falls back on the
 * mask flag.
 */
#include "pdf/page/PDImage.h"

#include "pdf/core/ObjectCopy.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"

namespace rotulix::pdf {

namespace {

// Colour space names that need no definition in the resources, with the
// abbreviations of inline images.
bool IsDeviceSpace(std::string_view name) {
  return name == "DeviceGray" || name == "DeviceRGB" || name == "DeviceCMYK" || name == "Pattern" ||
         name == "G" || name == "RGB" || name == "CMYK" || name == "I" || name == "Indexed";
}

bool IsTrue(const TgtPDBaseObject* value) {
  const auto* boolean = As<TgtPDBoolean>(value);
  return boolean && boolean->GetValue();
}

}  // namespace

TgtPDImage::TgtPDImage(TgtPDBaseObject* xobject, TgtPDBaseDoc* parentDoc,
                       TgtPDElement* resourceObject, std::string tagName, bool isInlineImage)
    : TgtPDXObject(xobject, parentDoc, resourceObject, std::move(tagName), xtImage),
      FIsInlineImage(isInlineImage) {}

TgtPDBaseObject* TgtPDImage::LookUpEither(std::string_view key,
                                          std::string_view abbreviation) const {
  const TgtPDDictionary* dict = GetDict();
  if (!dict) return nullptr;
  TgtPDBaseObject* value = dict->LookUp(key);
  // The full key wins when both are present.
  return value ? value : dict->LookUp(abbreviation);
}

int TgtPDImage::ReadDimension(std::string_view key, std::string_view abbreviation) const {
  const TgtPDBaseObject* value = LookUpEither(key, abbreviation);
  if (!value || !value->IsNumber()) return 0;
  const double number = value->GetNumber();
  // The range is tested before the cast, because converting a double that does not fit an int is
  // undefined. 10.7 becomes 10, while 0.5 and 3000000000 become 0.
  return number >= 1 && number <= 2147483647.0 ? static_cast<int>(number) : 0;
}

int TgtPDImage::GetWidth() {
  // Negative means not read yet. ReadDimension returns 0 or more, so a missing entry is remembered
  // as well.
  if (FWidth < 0) FWidth = ReadDimension("Width", "W");
  return FWidth;
}

int TgtPDImage::GetHeight() {
  if (FHeight < 0) FHeight = ReadDimension("Height", "H");
  return FHeight;
}

bool TgtPDImage::GetImageMask() {
  if (FImageMask < 0) FImageMask = IsTrue(LookUpEither("ImageMask", "IM")) ? 1 : 0;
  return FImageMask == 1;
}

int TgtPDImage::GetBitsPerComponent() {
  if (FBitsPerComponent < 0) {
    const int bits = ReadDimension("BitsPerComponent", "BPC");
    // The mask flag matters only when the entry gave 0; a stated depth of 8 stays 8 even for a
    // mask.
    FBitsPerComponent = bits == 0 && GetImageMask() ? 1 : bits;
  }
  return FBitsPerComponent;
}

// The resource dictionary of the element that owns the image: a resource
// wrapper's own dictionary, or the "Resources" of a page or form.
TgtPDDictionary* TgtPDImage::OwnerResources() const {
  if (!FParentElement) return nullptr;
  TgtPDBaseObject* base = FParentElement->GetBaseObject();
  // A form is a stream, so its "Resources" sit in the stream's dictionary.
  if (auto* stream = As<TgtPDStream>(base)) base = stream->GetDict();
  auto* dict = As<TgtPDDictionary>(base);
  if (!dict) return nullptr;
  if (auto* resources = dict->LookUpAs<TgtPDDictionary>("Resources")) return resources;
  // No "Resources" entry: the dictionary is taken to be the resource dictionary itself.
  return dict;
}

TgtPDBaseObject* TgtPDImage::GetColorSpace() {
  // The optional separates "not looked up" from a lookup that ended in nullptr, so an undefined
  // name is not searched for again.
  if (!FColorSpace) {
    TgtPDBaseObject* space = LookUpEither("ColorSpace", "CS");
    // Arrays and device names pass through unchanged. A name such as /CS0 is replaced by its
    // definition, or by nullptr when the resources have none.
    if (const auto* name = As<TgtPDName>(space); name && !IsDeviceSpace(name->GetValue())) {
      const TgtPDDictionary* resources = OwnerResources();
      const auto* spaces = resources ? resources->LookUpAs<TgtPDDictionary>("ColorSpace") : nullptr;
      space = spaces ? spaces->LookUp(name->GetValue()) : nullptr;
    }
    FColorSpace = space;
  }
  return *FColorSpace;
}

std::string TgtPDImage::GetColorSpaceName() {
  TgtPDBaseObject* space = GetColorSpace();
  if (const auto* array = As<TgtPDArray>(space); array && array->GetLength() > 0) {
    // [/Indexed /DeviceRGB 255 ...] yields "Indexed", not the base space. An empty array stays an
    // array, fails the name test below and gives an empty string.
    space = array->Get(0);
  }
  const auto* name = As<TgtPDName>(space);
  return name ? name->GetValue() : std::string();
}

TgtPDBaseObject* TgtPDImage::GetMask() {
  const TgtPDDictionary* dict = GetDict();
  return dict ? dict->LookUp("Mask") : nullptr;
}

TgtPDStream* TgtPDImage::GetSoftmask() {
  const TgtPDDictionary* dict = GetDict();
  return dict ? dict->LookUpAs<TgtPDStream>("SMask") : nullptr;
}

bool TgtPDImage::GetInterpolate() {
  return IsTrue(LookUpEither("Interpolate", "I"));
}

std::string TgtPDImage::GetIntentType() {
  const TgtPDDictionary* dict = GetDict();
  return dict ? dict->LookUpName("Intent") : std::string();
}

bool TgtPDImage::GetHasColorKeyMask() {
  // A stencil mask is a stream, so the array type alone identifies a colour-key mask.
  return As<TgtPDArray>(GetMask()) != nullptr;
}

const std::vector<double>& TgtPDImage::GetDecode() {
  if (!FDecode) {
    // Engaged before reading, so a missing or malformed entry is kept as an empty vector.
    FDecode.emplace();
    if (const auto* array = As<TgtPDArray>(LookUpEither("Decode", "D"))) {
      // Two numbers per component, at most 32 components.
      for (std::size_t i = 0; i < array->GetLength() && i < 64; ++i) {
        const TgtPDBaseObject* value = array->Get(i);
        if (!value || !value->IsNumber()) {
          // One bad element discards the numbers before it too, so callers do not get a partial
          // array.
          FDecode->clear();
          break;
        }
        FDecode->push_back(value->GetNumber());
      }
    }
  }
  return *FDecode;
}

}  // namespace rotulix::pdf
