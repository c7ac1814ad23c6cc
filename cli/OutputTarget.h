#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rotulix::cli {

// Refuses (UsageError), before any input is read, a command line whose
// output is one of its inputs, or is an existing file that was named as a
// plain argument rather than by --out (a shell glob's first match must
// not be overwritten). "-" as output is standard output and always taken.
void RefuseUnsafeOutput(const std::filesystem::path& output,
                        const std::vector<std::filesystem::path>& inputs, bool namedByOut);

}  // namespace rotulix::cli
