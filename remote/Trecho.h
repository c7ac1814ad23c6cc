#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rotulix::remote {

// A short, flat excerpt of a text that came from outside, for messages and
// logs: at most `limite` bytes (cut on a character boundary, "..." added),
// control characters shown as "?", so a peer can neither flood a message
// nor break a log line.
std::string TrechoCurto(std::string_view texto, std::size_t limite = 48);

}  // namespace rotulix::remote
