#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/text/FontFace.h"

namespace rotulix::pdf {

// The faces text is drawn with: a primary family ("Calibri", found as its
// metric-compatible Carlito) and, for characters it lacks, installed fonts
// that have them, found through the font service when first needed. Only
// TrueType faces take part (they are embedded as CIDFontType2). A chain is
// used by one thread at a time.
class TgtFontChain {
 public:
  // The primary family is looked up at once; when it is not installed the
  // chain starts with the fallbacks.
  explicit TgtFontChain(const std::string& primaryFamily);
  TgtFontChain(const TgtFontChain&) = delete;
  TgtFontChain& operator=(const TgtFontChain&) = delete;

  // The face that shows codePoint: preferred when it has the character
  // (the face of a mark's base letter), else the first face of the chain
  // that has it; -1 when no installed face has it.
  int FaceFor(char32_t codePoint, int preferred = -1);
  const TgtFontFace& Face(int index) const { return *FFaces.at(static_cast<std::size_t>(index)); }
  std::size_t FaceCount() const { return FFaces.size(); }

  // The characters of text that no face shows, each once, in the order
  // they first occur; characters that are never drawn (joiners, direction
  // marks, variation selectors) do not count.
  std::u32string Missing(std::u32string_view text);

 private:
  int AddFallbackFor(char32_t codePoint);
  int AddFace(const std::string& path, int faceIndex);

  std::vector<std::unique_ptr<TgtFontFace>> FFaces;
  std::map<char32_t, int> FChoice;
  std::set<std::pair<std::string, int>> FTried;
};

// Characters no font draws: the Unicode default-ignorable code points
// (joiners, direction marks and isolates, variation selectors, soft hyphen).
bool IsDefaultIgnorable(char32_t codePoint);

}  // namespace rotulix::pdf
