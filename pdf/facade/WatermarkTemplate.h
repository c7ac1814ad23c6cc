#pragma once

#include <cstdint>
#include <string>

#include "pdf/page/PDImageOutputFormat.h"

namespace rotulix::pdf {

// Colours are 0x00BBGGRR; this value means no colour at all.
inline constexpr std::uint32_t kNoColor = 0x1FFFFFFF;

enum class TgtHorizontalPosition : std::uint8_t { hpLeft, hpCenter, hpRight, hpCustom };
enum class TgtVerticalPosition : std::uint8_t { vpTop, vpMiddle, vpBottom, vpCustom };
// How stamped text is painted (PDF text rendering modes 0, 1 and 2).
enum class TgtRenderMode : std::uint8_t { rmFill, rmStroke, rmFillStroke };
enum class TgtWrtMode : std::uint8_t { wmHorizontal, wmVertical };
enum class TgtFontEmbedding : std::uint8_t { tfeNone, tfeFull, tfeSubset };
enum class TgtImageFormat : std::uint8_t { ifDefault, ifBMP, ifJPEG };

// Base of everything the facade stamps on pages: what to draw, where and
// how. Templates refer to no document; one template may be inserted into
// several documents, several times.
class TgtWatermarkTemplate {
 public:
  virtual ~TgtWatermarkTemplate() = default;

  std::string FName;
};

}  // namespace rotulix::pdf
