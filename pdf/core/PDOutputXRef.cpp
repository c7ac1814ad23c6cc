/*
 * Collects offsets by object number and writes them as one cross-reference section, built in
 * memory and written at once. Entry 0 is not read, since number 0 is the fixed free head.
 */
#include "pdf/core/PDOutputXRef.h"

#include <algorithm>
#include <cstdio>

#include "pdf/core/NumberFormat.h"

namespace rotulix::pdf {

std::string XRefLine(std::int64_t offset, std::uint32_t generation, bool inUse) {
  char line[32];
  // 10 digits, 5 digits, the letter, two blanks and CR LF make 20 bytes.
  std::snprintf(line, sizeof line, "%010lld %05u %c\r\n", static_cast<long long>(offset),
                std::min<std::uint32_t>(generation, 65535), inUse ? 'n' : 'f');
  return line;
}

void TgtPDOutputXRef::Record(std::uint32_t number, std::int64_t offset, std::uint32_t generation) {
  // Numbers skipped by the growth keep offset -1; recording a number again replaces its entry.
  if (number >= FEntries.size()) FEntries.resize(static_cast<std::size_t>(number) + 1);
  FEntries[number] = {offset, generation};
}

std::int64_t TgtPDOutputXRef::SaveToStream(TgtStream& stream, bool incremental) {
  const std::int64_t start = stream.GetPosition();
  std::string out = "xref\r\n";
  if (!incremental) {
    out += "0 " + FormatUnsigned(FEntries.size()) + "\r\n";
    out += XRefLine(0, 65535, false);
    for (std::size_t i = 1; i < FEntries.size(); ++i) {
      // A number handed out but never written (a target that vanished)
      // is listed free.
      out += FEntries[i].offset >= 0 ? XRefLine(FEntries[i].offset, 0, true) : XRefLine(0, 0, false);
    }
  } else {
    out += "0 1\r\n" + XRefLine(0, 65535, false);
    std::size_t i = 1;
    while (i < FEntries.size()) {
      if (FEntries[i].offset < 0) {
        ++i;
        continue;
      }
      // Numbers 3, 4 and 7 give the runs "3 2" and "7 1".
      std::size_t end = i;
      while (end < FEntries.size() && FEntries[end].offset >= 0) ++end;
      out += FormatUnsigned(i) + " " + FormatUnsigned(end - i) + "\r\n";
      for (std::size_t k = i; k < end; ++k) {
        out += XRefLine(FEntries[k].offset, FEntries[k].generation, true);
      }
      i = end;
    }
  }
  stream.Write(out);
  return start;
}

}  // namespace rotulix::pdf
