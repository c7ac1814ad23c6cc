#include "pdf/core/StreamEnd.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "pdf/core/PDLexer.h"

namespace rotulix::pdf {

namespace {

constexpr std::string_view kEndstream = "endstream";
constexpr std::string_view kEndobj = "endobj";
constexpr std::string_view kObj = "obj";
constexpr std::size_t kBlock = 64 * 1024;
// Bytes kept from the previous block: enough for a keyword or an object
// header ("4294967295 65535 obj") that straddles two blocks.
constexpr std::size_t kCarry = 40;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Start of an object header "N G " ending just before at, or npos. The
// header must begin the line or follow a blank or delimiter.
std::size_t HeaderStartBefore(std::string_view text, std::size_t at) {
  std::size_t i = at;
  auto skipBlanks = [&](bool required) {
    const std::size_t before = i;
    while (i > 0 && IsPdfWhitespace(static_cast<unsigned char>(text[i - 1]))) --i;
    return !required || i < before;
  };
  auto skipDigits = [&] {
    const std::size_t before = i;
    while (i > 0 && IsDigit(text[i - 1]) && before - i < 10) --i;
    return i < before;
  };
  if (!skipBlanks(true) || !skipDigits() || !skipBlanks(true) || !skipDigits()) {
    return std::string_view::npos;
  }
  if (i > 0 && IsPdfRegular(static_cast<unsigned char>(text[i - 1]))) return std::string_view::npos;
  return i;
}

bool EndsWord(std::string_view text, std::size_t end) {
  return end >= text.size() || !IsPdfRegular(static_cast<unsigned char>(text[end]));
}

// The first boundary in text at or after from; complete tells whether text
// runs to the end of the data (a keyword cut off at its end cannot be
// judged yet).
std::optional<std::pair<TgtStreamBoundary::Kind, std::size_t>> FirstBoundary(std::string_view text,
                                                                             std::size_t from) {
  const std::size_t endstream = text.find(kEndstream, from);
  for (std::size_t hit = text.find(kObj, from); hit != std::string_view::npos && hit < endstream;
       hit = text.find(kObj, hit + 1)) {
    if (!EndsWord(text, hit + kObj.size())) continue;
    if (hit >= 3 && text.substr(hit - 3, kEndobj.size()) == kEndobj) {
      return std::make_pair(TgtStreamBoundary::Kind::kEndobj, hit - 3);
    }
    const std::size_t header = HeaderStartBefore(text, hit);
    if (header != std::string_view::npos && header >= from) {
      return std::make_pair(TgtStreamBoundary::Kind::kObjectHeader, header);
    }
  }
  if (endstream != std::string_view::npos) {
    return std::make_pair(TgtStreamBoundary::Kind::kEndstream, endstream);
  }
  return std::nullopt;
}

}  // namespace

std::optional<TgtStreamBoundary> FindStreamBoundary(TgtBaseStream& base, std::int64_t from) {
  auto reader = base.MakeSubStream(from, 0, false);
  std::vector<std::uint8_t> block(kBlock + kCarry);
  std::size_t carried = 0;  // tail of the previous block kept for matches across blocks
  std::int64_t blockOrigin = from;
  for (;;) {
    const std::size_t got = reader->Read(block.data() + carried, kBlock);
    const std::size_t size = carried + got;
    const bool last = got == 0 || got < kBlock;
    std::string_view view(reinterpret_cast<const char*>(block.data()), size);
    // Only the part that later bytes cannot change is judged now, except in
    // the last block.
    if (auto hit = FirstBoundary(view, 0)) {
      const bool settled = last || hit->second + kCarry < size;
      if (settled)
        return TgtStreamBoundary{hit->first, blockOrigin + static_cast<std::int64_t>(hit->second)};
    }
    if (last) return std::nullopt;
    carried = std::min(size, kCarry);
    std::memmove(block.data(), block.data() + size - carried, carried);
    blockOrigin += static_cast<std::int64_t>(size - carried);
  }
}

std::optional<TgtStreamBoundary::Kind> KeywordFollows(TgtBaseStream& base, std::int64_t offset) {
  if (offset < 0) return std::nullopt;
  auto reader = base.MakeSubStream(offset, 4 + kEndstream.size() + 1, true);
  std::string bytes = reader->ReadAll();
  std::size_t skip = 0;
  while (skip < 4 && skip < bytes.size() &&
         (bytes[skip] == '\r' || bytes[skip] == '\n' || bytes[skip] == ' ')) {
    ++skip;
  }
  const std::string_view rest = std::string_view(bytes).substr(skip);
  if (rest.substr(0, kEndstream.size()) == kEndstream) return TgtStreamBoundary::Kind::kEndstream;
  if (rest.substr(0, kEndobj.size()) == kEndobj && EndsWord(rest, kEndobj.size())) {
    return TgtStreamBoundary::Kind::kEndobj;
  }
  return std::nullopt;
}

std::int64_t DataLengthBefore(TgtBaseStream& base, std::int64_t dataStart,
                              std::int64_t boundaryOffset) {
  std::int64_t length = boundaryOffset - dataStart;
  if (length <= 0) return 0;
  auto reader = base.MakeSubStream(boundaryOffset - std::min<std::int64_t>(length, 2),
                                   std::min<std::int64_t>(length, 2), true);
  const std::string before = reader->ReadAll();
  if (before.size() == 2 && before[0] == '\r' && before[1] == '\n') return length - 2;
  if (!before.empty() && before.back() == '\n') return length - 1;
  return length;
}

}  // namespace rotulix::pdf
