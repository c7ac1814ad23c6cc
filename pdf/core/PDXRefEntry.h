#pragma once

#include <algorithm>
#include <cstdint>

namespace rotulix::pdf {

enum class TgtPDXRefEntrytype { xeFree = 0, xeUnCompressed = 1, xeCompressed = 2 };

// One cross-reference entry. For an in-use entry the offset is the object's
// byte offset in the file; for a compressed entry it is the number of the
// object stream that holds the object and the generation is the index
// inside that stream. An offset of -1 means no section has defined it yet.
struct TgtPDXRefEntry {
  TgtPDXRefEntrytype FEntryType = TgtPDXRefEntrytype::xeFree;
  std::int64_t FOffset = -1;
  std::uint32_t FGenNum = 65535;

  bool IsDefined() const { return FOffset != -1; }
  std::uint32_t GetGenNum() const { return std::min<std::uint32_t>(FGenNum, 65535); }
};

}  // namespace rotulix::pdf
