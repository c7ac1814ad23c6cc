/*
 * Maps a resource kind to its sub-dictionary key and to its name prefix; both results are views of
 * string literals, so they stay valid for the whole run.
 */
#include "pdf/page/PDResourceType.h"

namespace rotulix::pdf {

std::string_view ResourceSubDictionaryKey(TgtPDResourceType type) {
  switch (type) {
    case TgtPDResourceType::resExtGState:
      return "ExtGState";
    case TgtPDResourceType::resColorSpace:
      return "ColorSpace";
    case TgtPDResourceType::resXObject:
      return "XObject";
    case TgtPDResourceType::resFont:
      return "Font";
    // resPattern, resShading, resProcSet and resProperties all end here.
    default:
      return {};
  }
}

std::string_view ResourceNamePrefix(TgtPDResourceType type) {
  switch (type) {
    case TgtPDResourceType::resExtGState:
      return "PPGS";
    case TgtPDResourceType::resColorSpace:
      return "PPCS";
    case TgtPDResourceType::resPattern:
      return "PPPtrn";
    case TgtPDResourceType::resShading:
      return "PPShd";
    case TgtPDResourceType::resXObject:
      return "PPXbj";
    case TgtPDResourceType::resFont:
      return "PPFnt";
    case TgtPDResourceType::resProcSet:
      return "PPProS";
    case TgtPDResourceType::resProperties:
      return "PPProp";
  }
  // Reached only by a value outside the enumeration, since the eight enumerators each have a case.
  return "PPRes";
}

}  // namespace rotulix::pdf
