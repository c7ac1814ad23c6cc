#pragma once

#include <string>

#include "rotulix/Version.h"

namespace rotulix::pdf {

// The producer written into every saved document's information dictionary.
inline std::string ProducerName() { return std::string("Rotulix ") + rotulix::kVersion; }

}  // namespace rotulix::pdf
