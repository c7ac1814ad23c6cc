#pragma once

#include <string_view>

namespace rotulix::pdf {

// The kinds of named resources a resource dictionary holds.
enum class TgtPDResourceType {
  resExtGState = 0,
  resColorSpace = 1,
  resPattern = 2,
  resShading = 3,
  resXObject = 4,
  resFont = 5,
  resProcSet = 6,
  resProperties = 7,
};

// The sub-dictionary that holds a kind ("ExtGState", "ColorSpace", "XObject",
// "Font"), or an empty view for the kinds new resources cannot be added to.
std::string_view ResourceSubDictionaryKey(TgtPDResourceType type);

// The prefix of generated names of a kind ("PPGS", "PPFnt", "PPXbj", ...).
std::string_view ResourceNamePrefix(TgtPDResourceType type);

}  // namespace rotulix::pdf
