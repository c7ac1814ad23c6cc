#pragma once

#include <string>
#include <string_view>

namespace rotulix::pdf {

// The 32 bytes with which the standard security handler pads passwords
// (ISO 32000-1, 7.6.3.3).
std::string_view PasswordPadding();

// The password's first up to 32 bytes followed by the first 32 - length
// bytes of the padding: always 32 bytes.
std::string PadPassword(std::string_view password);

// The inverse of PadPassword: the 32 bytes without the longest tail that is
// a start of the padding. Shorter or longer input is padded first.
std::string UnpadPassword(std::string_view padded);

}  // namespace rotulix::pdf
