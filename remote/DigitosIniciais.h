#pragma once

#include <cstdint>
#include <string_view>

namespace rotulix::remote {

// Converts an identifier typed by the user or returned by a lookup into the
// 32-bit integer sent to the server. A text that is a whole number (an
// optional "-" and digits, within 32 bits) gives that number; any other text
// gives the number formed by its leading digits, and 0 when it has none.
// Leading digits stop before they would exceed the 32-bit range.
std::int32_t InteiroDosDigitosIniciais(std::string_view texto);

}  // namespace rotulix::remote
