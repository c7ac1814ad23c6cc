/*
 * Decodes Base64 by gathering six bits per symbol and emitting a byte once eight are ready,
 * skipping characters outside the alphabet, such as line breaks and '=' padding.
 */
#pragma once

#include <string>
#include <string_view>

namespace rotulix::test {

inline std::string DecodeBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) continue;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      // "TQ==" gives 19 and 16, so bits is 1232; shifted right by 4 it yields 77, 'M', and the
      // four leftover bits are dropped.
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

}  // namespace rotulix::test
