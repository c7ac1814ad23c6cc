#pragma once

#include <cstdint>

namespace rotulix::pdf {

// Dash styles of a pen, in the order of the toolkit's pen styles.
enum class TgtPenStyle {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psUserStyle,
  psAlternate
};
enum class TgtPenJoinStyle { pjsNone, pjsBevel, pjsMiter, pjsRound };
enum class TgtPenCapStyle { pcsNone, pcsRound, pcsSquare, pcsFlat };

// The pen of a drawn line: colour (0x00BBGGRR), width in points and dash style.
struct TgtPen {
  std::uint32_t Color = 0;
  double Width = 1;
  TgtPenStyle Style = TgtPenStyle::psSolid;
};

}  // namespace rotulix::pdf
