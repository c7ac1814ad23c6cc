#pragma once

#include <ostream>
#include <string>

#include "pdf/core/PDWarning.h"

namespace rotulix::cli {

// One line per warning, each after prefix (what it quotes from the file
// shown escaped), and a last line when the list was full and some were not
// kept.
void PrintWarnings(const pdf::TgtPDWarnings& warnings, const char* prefix, std::ostream& out);

// The same as "mended: WHAT" lines in the reader's language, each after
// prefix ("rotulix-cli merge: FILE: "): what a verb that goes on writing
// says of its input.
void PrintMendedLines(const pdf::TgtPDWarnings& warnings, const std::string& prefix,
                      std::ostream& out);

}  // namespace rotulix::cli
