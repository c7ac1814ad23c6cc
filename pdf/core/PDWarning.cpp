/*
 * Turns repair warnings into text and gathers them in a list that skips repeats and stops growing
 * at a fixed limit.
 */
#include "pdf/core/PDWarning.h"

#include <algorithm>

namespace rotulix::pdf {

const char* WarningKindName(TgtPDWarning::Kind kind) {
  switch (kind) {
    case TgtPDWarning::Kind::kXRefRebuilt:
      return "xref-rebuilt";
    case TgtPDWarning::Kind::kStreamLengthCorrected:
      return "stream-length-corrected";
    case TgtPDWarning::Kind::kPageTreeMended:
      return "page-tree-mended";
    case TgtPDWarning::Kind::kObjectIgnored:
      return "object-ignored";
    case TgtPDWarning::Kind::kObjectMalformed:
      return "object-malformed";
    case TgtPDWarning::Kind::kPageContentUnusable:
      return "page-content-unusable";
  }
  return "unknown";
}

std::string DescribeWarning(const TgtPDWarning& warning) {
  std::string line = warning.text + " [" + WarningKindName(warning.kind);
  if (warning.objNumber != 0) line += ", object " + std::to_string(warning.objNumber);
  // Offset 0 is a real place and is printed, unlike object 0 above.
  if (warning.offset >= 0) line += ", offset " + std::to_string(warning.offset);
  return line + "]";
}

bool TgtPDWarnings::Holds(const TgtPDWarning& warning) const {
  return std::any_of(FItems.begin(), FItems.end(), [&](const TgtPDWarning& kept) {
    // The text counts too, so differently worded warnings about one place are both kept.
    return kept.kind == warning.kind && kept.objNumber == warning.objNumber &&
           kept.offset == warning.offset && kept.text == warning.text;
  });
}

void TgtPDWarnings::Add(TgtPDWarning warning) {
  // Tested before the limit, so a repeat of a kept warning is not counted as dropped; a warning
  // that found the list full is counted again each time it recurs.
  if (Holds(warning)) return;
  if (FItems.size() >= kMaxWarnings) {
    ++FDropped;
    return;
  }
  FItems.push_back(std::move(warning));
}

bool TgtPDWarnings::Has(TgtPDWarning::Kind kind) const {
  // Sees kept warnings only: a kind that first arises once the list is full is not found.
  return std::any_of(FItems.begin(), FItems.end(),
                     [kind](const TgtPDWarning& kept) { return kept.kind == kind; });
}

}  // namespace rotulix::pdf
