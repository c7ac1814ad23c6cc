/*
 * Passes reads on to the source stream and counts the bytes delivered, so that a limited stream
 * ends after FLength bytes even where the source goes on.
 */
#include "pdf/bytes/EmbededStream.h"

#include <algorithm>

namespace rotulix::pdf {

int TgtEmbededStream::LookChar() { return AtLimit() ? -1 : FSource->LookChar(); }

int TgtEmbededStream::GetChar() {
  if (AtLimit()) return -1;
  const int c = FSource->GetChar();
  if (c >= 0) ++FRead;
  return c;
}

std::size_t TgtEmbededStream::Read(std::uint8_t* buffer, std::size_t count) {
  // With FLength 10 and FRead 8, a request for 5 bytes becomes 2.
  if (FLimited) count = static_cast<std::size_t>(std::min<std::int64_t>(count, FLength - FRead));
  if (count == 0) return 0;
  const std::size_t got = FSource->Read(buffer, count);
  FRead += static_cast<std::int64_t>(got);
  return got;
}

}  // namespace rotulix::pdf
