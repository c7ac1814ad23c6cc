/*
 * Reads, measures and writes UTF-8 one code point at a time. DecodeUtf8At holds the rules of
 * well-formedness, and the other reading functions reach it through Utf8SequenceLength or
 * Utf8Step. Those that count or cut text step over a malformed byte as one character, while
 * IsValidUtf8 stops at the first one.
 */
#include "platform/text/Utf8Sequence.h"

#include <array>
#include <cstdint>

namespace rotulix::platform {

Utf8CodePoint DecodeUtf8At(std::string_view text, std::size_t at) {
  if (at >= text.size()) return {};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) return {first, 1};
  const Utf8CodePoint malformed{first, 0};
  std::size_t size = 0;
  std::uint32_t code = 0;
  // C0 and C1 could only start overlong forms, and F5 upwards only values beyond U+10FFFF, so they
  // are refused along with stray continuation bytes.
  if (first >= 0xC2 && first <= 0xDF) {
    size = 2, code = first & 0x1Fu;
  } else if (first >= 0xE0 && first <= 0xEF) {
    size = 3, code = first & 0x0Fu;
  } else if (first >= 0xF0 && first <= 0xF4) {
    size = 4, code = first & 0x07u;
  } else {
    return malformed;
  }
  // at < text.size() holds here, so the subtraction cannot wrap.
  if (size > text.size() - at) return malformed;
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(at + i) & 0xC0u) != 0x80u) return malformed;
    // For C3 A9, 0x03 shifted by 6 is 0xC0, and with 0x29 it makes 0xE9.
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  // Indexed by sequence size, the smallest value that needs that size: E0 80 AF decodes to 0x2F,
  // below 0x800, and is refused as overlong.
  constexpr std::array<std::uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return malformed;
  }
  return {static_cast<char32_t>(code), size};
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  return DecodeUtf8At(text, at).Length;
}

std::size_t Utf8Step(std::string_view text, std::size_t at) {
  const std::size_t length = Utf8SequenceLength(text, at);
  // A step is at least 1, so the loops that add it to their position come to an end.
  return length == 0 ? 1 : length;
}

std::size_t CountUtf8Characters(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); at += Utf8Step(text, at)) ++characters;
  return characters;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxCharacters) {
  std::size_t at = 0;
  for (std::size_t count = 0; count < maxCharacters && at < text.size(); ++count) {
    at += Utf8Step(text, at);
  }
  return at;
}

std::size_t Utf8PrefixWithinBytes(std::string_view text, std::size_t maxBytes) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t step = Utf8Step(text, at);
    // With maxBytes 1, the two bytes of U+00E9 do not fit and the result is 0.
    if (at + step > maxBytes) break;
    at += step;
  }
  return at;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace rotulix::platform
