#pragma once

#include <cstdint>

namespace rotulix::pdf {

// The components of a colour held as 0x00BBGGRR (red in the low byte).
inline int Red(std::uint32_t color) { return static_cast<int>(color & 0xFF); }
inline int Green(std::uint32_t color) { return static_cast<int>((color >> 8) & 0xFF); }
inline int Blue(std::uint32_t color) { return static_cast<int>((color >> 16) & 0xFF); }

}  // namespace rotulix::pdf
