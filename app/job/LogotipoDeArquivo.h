#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace rotulix::app {

// Far above any school logo; a larger file is refused before it is read.
inline constexpr std::size_t kMaiorLogotipo = 16u << 20;

// The JPEG bytes of a logo kept in a file, for schools without an
// application server. The picture is decoded once here, so that a file that
// is not a JPEG stops a run before any copy is made.
std::string LeLogotipoJpeg(const std::filesystem::path& arquivo);

}  // namespace rotulix::app
