#pragma once

#include <variant>

#include "pdf/facade/CustomWatermarkTemplate.h"
#include "platform/Bitmap.h"
#include "platform/JPEGImage.h"

namespace rotulix::pdf {

// A picture stamp: a bitmap or a JPEG picture, drawn width x height (in
// the document's measurement unit; 0 takes the picture's own size in
// pixels) at the position its rules give.
class TgtImageWatermarkTemplate : public TgtCustomWatermarkTemplate {
 public:
  using TgtGraphic = std::variant<std::monostate, platform::TBitmap, platform::TJPEGImage>;

  // Keeps a copy of the picture, of the same kind.
  void SetImage(const platform::TBitmap& bitmap) { FImage = bitmap; }
  void SetImage(const platform::TJPEGImage& jpeg) { FImage = jpeg; }
  bool HasImage() const { return !std::holds_alternative<std::monostate>(FImage); }
  // The picture's pixels (a JPEG picture's decoded bitmap); nullptr when
  // there is no picture.
  const platform::TBitmap* GetBitmap() const;

  double FWidth = 0;
  double FHeight = 0;
  int FFillOpacity = 100;  // percent
  TgtGraphic FImage;
  TgtImageFormat FImageFormat = TgtImageFormat::ifDefault;
  bool FInLine = false;
  TgtImageWatermarkOutputFormat FOutImageFormat = TgtImageWatermarkOutputFormat::iwoBMP;
};

}  // namespace rotulix::pdf
