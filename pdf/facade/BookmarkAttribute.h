#pragma once

#include <cstdint>

namespace rotulix::pdf {

// Font styles an outline item can show with.
enum TgtBookmarkFontStyle : std::uint8_t { bfsBold = 1, bfsItalic = 2 };

// How an outline item looks: its font styles (a set of
// TgtBookmarkFontStyle flags) and its colour (red in the low byte, then
// green, then blue; 0 is black).
struct TgtBookmarkAttribute {
  std::uint8_t FontStyles = 0;
  std::uint32_t Color = 0;
};

}  // namespace rotulix::pdf
