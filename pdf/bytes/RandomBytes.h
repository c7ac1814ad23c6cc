#pragma once

#include <cstddef>
#include <string>

namespace rotulix::pdf {

// count bytes from OpenSSL's cryptographically secure generator; raises
// std::runtime_error when it has none to give.
std::string RandomBytes(std::size_t count);

}  // namespace rotulix::pdf
