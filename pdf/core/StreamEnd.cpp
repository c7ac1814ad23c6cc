#include "pdf/core/StreamEnd.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace rotulix::pdf {

namespace {

constexpr std::string_view kKeyword = "endstream";
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

std::optional<std::int64_t> FindEndstream(TgtBaseStream& base, std::int64_t from) {
  auto reader = base.MakeSubStream(from, 0, false);
  std::vector<std::uint8_t> block(kBlock + kKeyword.size());
  std::size_t carried = 0;  // tail of the previous block kept for matches across blocks
  std::int64_t blockOrigin = from;
  for (;;) {
    const std::size_t got = reader->Read(block.data() + carried, kBlock);
    if (got == 0) return std::nullopt;
    const std::size_t size = carried + got;
    std::string_view view(reinterpret_cast<const char*>(block.data()), size);
    const std::size_t hit = view.find(kKeyword);
    if (hit != std::string_view::npos) return blockOrigin + static_cast<std::int64_t>(hit);
    carried = std::min(size, kKeyword.size() - 1);
    std::memmove(block.data(), block.data() + size - carried, carried);
    blockOrigin += static_cast<std::int64_t>(size - carried);
  }
}

bool EndstreamFollows(TgtBaseStream& base, std::int64_t offset) {
  if (offset < 0) return false;
  auto reader = base.MakeSubStream(offset, 4 + kKeyword.size(), true);
  std::string bytes = reader->ReadAll();
  std::size_t skip = 0;
  while (skip < 4 && skip < bytes.size() &&
         (bytes[skip] == '\r' || bytes[skip] == '\n' || bytes[skip] == ' ')) {
    ++skip;
  }
  return std::string_view(bytes).substr(skip, kKeyword.size()) == kKeyword;
}

std::int64_t DataLengthBefore(TgtBaseStream& base, std::int64_t dataStart,
                              std::int64_t keywordOffset) {
  std::int64_t length = keywordOffset - dataStart;
  if (length <= 0) return 0;
  auto reader = base.MakeSubStream(keywordOffset - std::min<std::int64_t>(length, 2),
                                   std::min<std::int64_t>(length, 2), true);
  const std::string before = reader->ReadAll();
  if (before.size() == 2 && before[0] == '\r' && before[1] == '\n') return length - 2;
  if (!before.empty() && before.back() == '\n') return length - 1;
  return length;
}

}  // namespace rotulix::pdf
