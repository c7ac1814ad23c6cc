#include "platform/text/MessageFormat.h"

#include <cstddef>

namespace rotulix::platform {

namespace {

// The value a "{digits}" at position `open` names, with the length of the
// placeholder; nothing when it is not one or names no value.
bool PlaceholderAt(std::string_view pattern, std::size_t open, std::size_t count,
                   std::size_t& index, std::size_t& length) {
  std::size_t at = open + 1;
  std::size_t value = 0;
  while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9' && at - open <= 3) {
    value = value * 10 + static_cast<std::size_t>(pattern[at] - '0');
    ++at;
  }
  if (at == open + 1 || at >= pattern.size() || pattern[at] != '}' || value >= count) return false;
  index = value;
  length = at + 1 - open;
  return true;
}

}  // namespace

std::string FormatTextWith(std::string_view pattern,
                           std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(pattern.size());
  std::size_t at = 0;
  while (at < pattern.size()) {
    const char c = pattern[at];
    if (c == '{' && at + 1 < pattern.size() && pattern[at + 1] == '{') {
      out.push_back('{');
      at += 2;
      continue;
    }
    std::size_t index = 0, length = 0;
    if (c == '{' && PlaceholderAt(pattern, at, values.size(), index, length)) {
      out.append(values.begin()[index]);
      at += length;
      continue;
    }
    out.push_back(c);
    ++at;
  }
  return out;
}

}  // namespace rotulix::platform
