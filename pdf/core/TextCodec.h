#pragma once

#include <string>
#include <string_view>

namespace rotulix::pdf {

// UTF-8 <-> UTF-16 conversion for text strings. Malformed UTF-8 bytes become
// U+FFFD; unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The same for code points (malformed UTF-8 and surrogates become U+FFFD).
std::u32string Utf8ToUtf32(std::string_view utf8);
std::string Utf32ToUtf8(std::u32string_view text);

// Windows-1252, the 8-bit code page of stamped text (its codes agree with
// WinAnsiEncoding). The five codes the code page leaves unassigned (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same
// value, as Windows converts them.
char16_t Windows1252ToUnicode(unsigned char code);
std::u16string Windows1252ToUtf16(std::string_view text);
// UTF-8 text as Windows-1252 bytes; characters the code page lacks (and
// malformed UTF-8) become "?".
std::string Utf8ToWindows1252(std::string_view utf8);

}  // namespace rotulix::pdf
