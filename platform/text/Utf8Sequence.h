#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rotulix::platform {

// The length of the well-formed UTF-8 sequence that starts at text[at]
// (1 to 4), or 0 when there is none there: a stray continuation byte, an
// overlong form, a surrogate, a code point beyond U+10FFFF or a sequence
// cut by the end of the text.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// Appends code point c (at most U+10FFFF) to out in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Whether the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace rotulix::platform
