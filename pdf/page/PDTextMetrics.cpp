#include "pdf/page/PDTextMetrics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDName.h"

namespace rotulix::pdf {

namespace {

// The conservative advance of a glyph whose width is not known.
constexpr double kUnknownWidth = 1.0;
// Bounds on what a font dictionary makes this class keep.
constexpr std::size_t kMaxWidthEntries = 1 << 16;

bool NumberAt(const TgtPDArray& array, std::size_t index, double& value) {
  const TgtPDBaseObject* element = array.Get(index);
  if (!element || !element->IsNumber()) return false;
  value = element->GetNumber();
  return std::isfinite(value);
}

bool EndsWith(const std::string& text, const char* suffix) {
  const std::string tail(suffix);
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TgtTextMetrics::TgtTextMetrics(const TgtPDDictionary* font) : FByteWidths(256, kUnknownWidth) {
  if (!font) return;
  const std::string subtype = font->LookUpName("Subtype");
  if (subtype == "Type0") {
    ReadCompositeFont(*font);
  } else if (subtype == "Type3") {
    ReadType3Font(*font);
  } else {
    ReadSimpleFont(*font, 1.0 / 1000.0);
  }
}

void TgtTextMetrics::ReadSimpleFont(const TgtPDDictionary& font, double glyphScale) {
  const auto* widths = font.LookUpAs<TgtPDArray>("Widths");
  if (!widths) return;  // 1 em per byte
  double missing = kUnknownWidth;
  if (const auto* descriptor = font.LookUpAs<TgtPDDictionary>("FontDescriptor")) {
    if (const TgtPDBaseObject* value = descriptor->LookUp("MissingWidth");
        value && value->IsNumber()) {
      missing = value->GetNumber() * glyphScale;
    }
  }
  std::fill(FByteWidths.begin(), FByteWidths.end(), missing);
  const std::int64_t first = font.LookUpInteger("FirstChar", 0);
  for (std::size_t i = 0; i < widths->GetLength(); ++i) {
    const std::int64_t code = first + static_cast<std::int64_t>(i);
    if (code < 0) continue;
    if (code > 255) break;
    double width = 0;
    FByteWidths[static_cast<std::size_t>(code)] =
        NumberAt(*widths, i, width) ? width * glyphScale : kUnknownWidth;
  }
}

void TgtTextMetrics::ReadType3Font(const TgtPDDictionary& font) {
  // Glyph space reaches text space through the font matrix. One that turns
  // or shears glyphs is met with a wide margin all round.
  double matrix[6] = {0.001, 0, 0, 0.001, 0, 0};
  if (const auto* array = font.LookUpAs<TgtPDArray>("FontMatrix");
      array && array->GetLength() == 6) {
    double read[6];
    bool ok = true;
    for (std::size_t i = 0; i < 6 && ok; ++i) ok = NumberAt(*array, i, read[i]);
    if (ok) std::copy(read, read + 6, matrix);
  }
  const bool upright = matrix[1] == 0 && matrix[2] == 0;
  ReadSimpleFont(font, upright ? matrix[0] : 1.0 / 1000.0);
  FDescent = -2.0;
  FAscent = 2.0;
  FLeftReach = -2.0;
  FRightReach = 2.0;
  const auto* bbox = font.LookUpAs<TgtPDArray>("FontBBox");
  double b[4];
  if (!upright || !bbox || bbox->GetLength() != 4) return;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!NumberAt(*bbox, i, b[i])) return;
  }
  if (b[0] == b[2] || b[1] == b[3]) return;  // an empty box says nothing
  const double x0 = std::min(b[0], b[2]) * matrix[0] + matrix[4];
  const double x1 = std::max(b[0], b[2]) * matrix[0] + matrix[4];
  const double y0 = std::min(b[1], b[3]) * matrix[3] + matrix[5];
  const double y1 = std::max(b[1], b[3]) * matrix[3] + matrix[5];
  FLeftReach = std::min({0.0, x0, x1});
  FRightReach = std::max({0.0, x0, x1});
  FDescent = std::min({-0.3, y0, y1});
  FAscent = std::max({1.1, y0, y1});
}

void TgtTextMetrics::ReadCompositeFont(const TgtPDDictionary& font) {
  const std::string encoding = font.LookUpName("Encoding");
  FVertical = EndsWith(encoding, "-V");
  if (encoding != "Identity-H" && encoding != "Identity-V") return;  // 1 em per byte
  FTwoByteCodes = true;
  const auto* descendants = font.LookUpAs<TgtPDArray>("DescendantFonts");
  const auto* descendant = descendants && descendants->GetLength() > 0
                               ? As<TgtPDDictionary>(descendants->Get(0))
                               : nullptr;
  if (descendant) {
    ReadCidWidths(*descendant);
  } else {
    FDefaultWidth = kUnknownWidth;
  }
}

void TgtTextMetrics::ReadCidWidths(const TgtPDDictionary& descendant) {
  FDefaultWidth = 1.0;
  if (const TgtPDBaseObject* dw = descendant.LookUp("DW"); dw && dw->IsNumber()) {
    FDefaultWidth = dw->GetNumber() / 1000.0;
  }
  const auto* w = descendant.LookUpAs<TgtPDArray>("W");
  if (!w) return;
  const std::size_t length = std::min(w->GetLength(), kMaxWidthEntries);
  std::size_t i = 0;
  while (i + 1 < length) {
    double first = 0;
    if (!NumberAt(*w, i, first) || first < 0 || first > 0xFFFF) break;
    TWidthRange range;
    range.first = static_cast<std::uint32_t>(first);
    if (const auto* list = As<TgtPDArray>(w->Get(i + 1))) {
      const std::size_t count = std::min(list->GetLength(), kMaxWidthEntries - FListWidths.size());
      if (count == 0) {
        i += 2;
        continue;
      }
      range.listed = true;
      range.listStart = FListWidths.size();
      range.last =
          std::min<std::uint32_t>(0xFFFF, range.first + static_cast<std::uint32_t>(count) - 1);
      for (std::size_t k = 0; k < count; ++k) {
        double width = 0;
        FListWidths.push_back(NumberAt(*list, k, width) ? width / 1000.0 : kUnknownWidth);
      }
      i += 2;
    } else {
      double last = 0;
      double width = 0;
      if (i + 2 >= length || !NumberAt(*w, i + 1, last) || !NumberAt(*w, i + 2, width)) break;
      if (last < first || last > 0xFFFF) break;
      range.last = static_cast<std::uint32_t>(last);
      range.width = width / 1000.0;
      i += 3;
    }
    FRanges.push_back(range);
  }
  std::stable_sort(FRanges.begin(), FRanges.end(),
                   [](const TWidthRange& a, const TWidthRange& b) { return a.first < b.first; });
}

double TgtTextMetrics::Width(std::uint32_t code) const {
  if (!FTwoByteCodes) return FByteWidths[code & 0xFF];
  // The last range starting at or before code (ranges that overlap, in
  // broken files, answer by the later start).
  auto it =
      std::upper_bound(FRanges.begin(), FRanges.end(), code,
                       [](std::uint32_t c, const TWidthRange& range) { return c < range.first; });
  if (it == FRanges.begin()) return FDefaultWidth;
  --it;
  if (code <= it->last) {
    return it->listed ? FListWidths[it->listStart + (code - it->first)] : it->width;
  }
  return FDefaultWidth;
}

}  // namespace rotulix::pdf
