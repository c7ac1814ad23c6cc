#pragma once

#include <cstdint>
#include <string>

namespace rotulix::pdf {

// The font a text template asks for, as an application describes it:
// family (UTF-8), size in points, style bits (those of TgtFontStyle: bold
// 1, italic 2, underline 4, strike-out 8), colour (0x00BBGGRR) and
// character set (0 is ANSI).
struct TgtFontDescription {
  std::string Name = "Arial";
  int Size = 8;
  std::uint8_t Style = 0;
  std::uint32_t Color = 0;
  int Charset = 0;
};

}  // namespace rotulix::pdf
