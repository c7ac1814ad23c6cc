#pragma once

#include <filesystem>
#include <string>

namespace rotulix::cli {

// Opens a file a verb has just written, with password, before it takes the
// output's name: it must hold pages pages and open with the same
// passwords as the input it keeps the protection of (protection is that
// input's pdf::ProtectionFingerprint, empty for a plain output). Throws a
// std::runtime_error that ends in "nothing was written" otherwise.
void ReadBackWritten(const std::filesystem::path& file, const std::string& password, int pages,
                     const std::string& protection);

}  // namespace rotulix::cli
