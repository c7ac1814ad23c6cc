#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rotulix::platform {

// One code point read from UTF-8 text: its value and the number of bytes
// it takes (1 to 4), or a length of 0 when no well-formed sequence starts
// there.
struct Utf8CodePoint {
  char32_t Value = 0;
  std::size_t Length = 0;
};

// Reads the code point that starts at text[at]. Length is 0 for a stray
// continuation byte, an overlong form, a surrogate, a code point beyond
// U+10FFFF, a sequence cut by the end of the text, or at >= text.size();
// Value is then the byte itself (0 past the end).
Utf8CodePoint DecodeUtf8At(std::string_view text, std::size_t at);

// The length of the well-formed UTF-8 sequence that starts at text[at]
// (1 to 4), or 0 when there is none there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// How far to step from text[at] to the next character: the sequence's
// length, or 1 for a byte that starts none (it counts as a character of
// its own).
std::size_t Utf8Step(std::string_view text, std::size_t at);

// The number of characters of the text, each malformed byte counting one.
std::size_t CountUtf8Characters(std::string_view text);

// The byte length of the first maxCharacters characters (as counted by
// CountUtf8Characters).
std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxCharacters);

// The longest prefix of at most maxBytes bytes that does not end inside a
// well-formed sequence.
std::size_t Utf8PrefixWithinBytes(std::string_view text, std::size_t maxBytes);

// Appends code point c (at most U+10FFFF) to out in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Whether the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace rotulix::platform
