#pragma once

#include <filesystem>
#include <string>

#include "pdf/draw/PageFrame.h"

namespace rotulix::app {

// The visible area of the source's first page as a viewer shows it (senha
// opens a protected source). Raises the loader's error for a file that
// cannot be read, and ExNoPages for one without pages.
pdf::TgtPageFrame QuadroDaPrimeiraPagina(const std::filesystem::path& origem,
                                         const std::string& senha);

}  // namespace rotulix::app
