#pragma once

#include <cstddef>
#include <string_view>

namespace rotulix::app {

// The length of the well-formed UTF-8 sequence that starts at texto[at]
// (1 to 4), or 0 when there is none there: a stray continuation byte, an
// overlong form, a surrogate, a code point beyond U+10FFFF or a sequence
// cut by the end of the text.
std::size_t TamanhoSequenciaUtf8(std::string_view texto, std::size_t at);

// Whether the whole text is well-formed UTF-8.
bool Utf8Valido(std::string_view texto);

// The number of characters of well-formed UTF-8 text.
std::size_t ContaCaracteresUtf8(std::string_view texto);

}  // namespace rotulix::app
