#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rotulix::app {

// What reading the source PDF had to mend (a rebuilt cross-reference
// table, a corrected stream length, a mended page tree, an object that
// could not be read), one line each. A damaged exam is still labelled; the
// job tells of it once per run. Empty when the source reads clean, and
// when it cannot be opened at all (the job itself then says why).
std::vector<std::string> AvisosDaOrigem(const std::filesystem::path& arquivo,
                                        const std::string& senha);

}  // namespace rotulix::app
