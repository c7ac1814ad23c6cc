#pragma once

#include <cstdint>
#include <vector>

#include "pdf/bytes/Stream.h"

namespace rotulix::pdf {

// The cross-reference section the writer produces: which output numbers
// were written at which offsets.
class TgtPDOutputXRef {
 public:
  void Record(std::uint32_t number, std::int64_t offset, std::uint32_t generation = 0);
  bool Empty() const { return FEntries.empty(); }
  std::uint32_t HighestNumber() const {
    return FEntries.empty() ? 0 : static_cast<std::uint32_t>(FEntries.size() - 1);
  }
  // Writes "xref", the subsections and their 20-byte lines: one subsection
  // from 0 in a full save; in an update, one per run of written numbers
  // plus the free head of the list. Returns the section's offset.
  std::int64_t SaveToStream(TgtStream& stream, bool incremental);

 private:
  struct Entry {
    std::int64_t offset = -1;  // -1: not written in this section
    std::uint32_t generation = 0;
  };
  std::vector<Entry> FEntries;
};

// One 20-byte cross-reference line.
std::string XRefLine(std::int64_t offset, std::uint32_t generation, bool inUse);

}  // namespace rotulix::pdf
