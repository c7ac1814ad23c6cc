#pragma once

#include <cstdint>
#include <string>

#include "pdf/facade/FontDescription.h"
#include "pdf/facade/MeasurementUnit.h"
#include "pdf/facade/WatermarkTemplate.h"

namespace rotulix::pdf {

class TgtPDFDocument;

// The free functions through which the labelling job stamps a document.

// Sets the document's measurement unit, only while a document is loaded.
void SetMeasurementUnit(TgtPDFDocument& document, TgtMeasurementUnit unit);

// A text stamp painted fill-then-stroke, at x, y (document unit) or by the
// position rules, on the pages of pageRange. font may be nullptr for the
// template's default font.
void InsertTextWatermark(TgtPDFDocument& document, const std::string& text,
                         const std::string& pageRange, const TgtFontDescription* font,
                         std::uint32_t strokeColor, bool overlay, double x, double y,
                         TgtHorizontalPosition horizontalPosition,
                         TgtVerticalPosition verticalPosition, TgtWrtMode writingMode, int opacity,
                         int angle);

}  // namespace rotulix::pdf
