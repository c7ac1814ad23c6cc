#pragma once

#include <ostream>

#include "pdf/core/PDWarning.h"

namespace rotulix::cli {

// One line per warning, each after prefix (what it quotes from the file
// shown escaped), and a last line when the list was full and some were not
// kept.
void PrintWarnings(const pdf::TgtPDWarnings& warnings, const char* prefix, std::ostream& out);

}  // namespace rotulix::cli
