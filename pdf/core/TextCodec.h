#pragma once

#include <string>
#include <string_view>

namespace rotulix::pdf {

// UTF-8 <-> UTF-16 conversion for text strings. Malformed UTF-8 bytes become
// U+FFFD; unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace rotulix::pdf
