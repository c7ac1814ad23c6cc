#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rotulix::appserver {

// The longest part of a value from outside that an error message repeats.
inline constexpr std::size_t kMaiorValorMostrado = 40;

// A value from the command line or a settings file as an error message
// repeats it: its first kMaiorValorMostrado bytes (never half a UTF-8
// character), and "…" when it was longer. The refusal is escaped for the
// terminal where it is printed (platform/cmdline/UsageFailure.h).
std::string ValorMostrado(std::string_view valor);

}  // namespace rotulix::appserver
