/*
 * Decides whether the part of a painted image that falls inside a page box holds anything dark
 * enough to count as ink. ImageHasInkIn passes the question to Judge, which reads the image
 * dictionary, reduces the colour space to a TColourModel and builds a TSampleJudge from it. The
 * filter list then selects a walk over plain sample rows or over a decoded JPEG bitmap, limited to
 * the rows and columns RegionUnder finds, and the first ink sample ends the walk. Whatever cannot
 * be read or is too large is answered with true, so false means that the box misses the image or
 * that nothing dark was found there.
 */
#include "pdf/page/PDImageInk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/filters/DecodeFilter.h"
#include "pdf/page/PDImageStream.h"
#include "pdf/page/PDPaintGeometry.h"
#include "platform/JPEGImage.h"

namespace rotulix::pdf {

namespace {

// Pictures beyond this many samples are not looked into.
constexpr std::uint64_t kMaxSamples = 1ull << 30;
// Depths 0 to 3 are followed. The limit ends the recursion when a name in the "ColorSpace"
// resources is defined by itself or by another name that leads back to it.
constexpr int kMaxSpaceNesting = 3;

// ICCBased has no value here because ReadSpace maps it to the device family with the same number
// of components.
enum class TFamily { Gray, RGB, CMYK, Indexed, Separation, DeviceN, Unknown };

// What a colour space says about the darkness of its colours.
struct TColourModel {
  TFamily family = TFamily::Unknown;
  // Samples per pixel; 1 for Indexed, whose single sample is a palette index.
  int components = 0;
  // Indexed: the base space and its palette.
  TFamily base = TFamily::Unknown;
  int baseComponents = 0;
  // Largest usable index, 0 to 255. ReadIndexed accepts a palette only if it holds (highest + 1) *
  // baseComponents bytes, so Luminance can read any entry up to this one without a size check.
  int highest = 0;
  std::string palette;
};

// Calibrated spaces are treated as their device counterparts. components is written only when the
// name is known.
TFamily DeviceFamily(const std::string& name, int& components) {
  if (name == "DeviceGray" || name == "G" || name == "CalGray") {
    components = 1;
    return TFamily::Gray;
  }
  if (name == "DeviceRGB" || name == "RGB" || name == "CalRGB") {
    components = 3;
    return TFamily::RGB;
  }
  if (name == "DeviceCMYK" || name == "CMYK") {
    components = 4;
    return TFamily::CMYK;
  }
  return TFamily::Unknown;
}

// A stream without a document falls back to the default limit.
std::uint64_t DecodeLimitOf(const TgtPDStream& stream) {
  const TgtPDBaseDoc* doc = stream.GetParentDoc();
  return doc ? doc->GetMaxDecodedStreamSize() : kDefaultMaxDecodedStreamSize;
}

// Declared ahead because ReadSpace and ReadIndexed call each other.
bool ReadSpace(const TgtPDBaseObject* space, const TgtPDDictionary* resources, int depth,
               TColourModel& model);

// [/Indexed base highest palette]
bool ReadIndexed(const TgtPDArray& array, const TgtPDDictionary* resources, int depth,
                 TColourModel& model) {
  if (array.GetLength() < 4) return false;
  TColourModel base;
  if (!ReadSpace(array.Get(1), resources, depth + 1, base)) return false;
  // The base must be a family DeviceLuminance can weigh, which also keeps an entry within the four
  // values Luminance reserves for it.
  if (base.family != TFamily::Gray && base.family != TFamily::RGB && base.family != TFamily::CMYK) {
    return false;
  }
  const TgtPDBaseObject* highest = array.Get(2);
  if (!highest || !highest->IsNumber()) return false;
  model.highest = std::clamp(static_cast<int>(highest->GetNumber()), 0, 255);
  model.base = base.family;
  model.baseComponents = base.components;
  // With highest 255 and an RGB base this is 256 * 3 = 768 bytes. The largest possible size is 256
  // * 4 = 1024, far below the 1 << 20 allowed for a palette stream.
  const std::size_t size = static_cast<std::size_t>(model.highest + 1) * base.components;
  const TgtPDBaseObject* palette = array.Get(3);
  if (const auto* string = As<TgtPDString>(palette)) {
    model.palette = string->GetBytes();
  } else if (const auto* stream = As<TgtPDStream>(palette)) {
    model.palette =
        stream->GetDecodedData(std::min<std::uint64_t>(DecodeLimitOf(*stream), 1 << 20));
  } else {
    return false;
  }
  // A longer palette is accepted and its surplus is not read; a shorter one makes the space
  // unreadable.
  if (model.palette.size() < size) return false;
  model.family = TFamily::Indexed;
  model.components = 1;
  return true;
}

// Fills model from a name or an array. After false the model may be partly filled and must not be
// used; Judge then answers that there is ink.
bool ReadSpace(const TgtPDBaseObject* space, const TgtPDDictionary* resources, int depth,
               TColourModel& model) {
  if (!space || depth > kMaxSpaceNesting) return false;
  if (const auto* name = As<TgtPDName>(space)) {
    model.family = DeviceFamily(name->GetValue(), model.components);
    // Device names are settled before the resources are consulted, so a resource entry called
    // "DeviceRGB" has no effect here.
    if (model.family != TFamily::Unknown) return true;
    const auto* spaces = resources ? resources->LookUpAs<TgtPDDictionary>("ColorSpace") : nullptr;
    return spaces && ReadSpace(spaces->LookUp(name->GetValue()), resources, depth + 1, model);
  }
  const auto* array = As<TgtPDArray>(space);
  const auto* familyName = array && array->GetLength() > 0 ? As<TgtPDName>(array->Get(0)) : nullptr;
  if (!familyName) return false;
  const std::string& family = familyName->GetValue();
  if (family == "Indexed" || family == "I") return ReadIndexed(*array, resources, depth, model);
  if (family == "ICCBased") {
    const auto* profile = array->GetLength() > 1 ? As<TgtPDStream>(array->Get(1)) : nullptr;
    const std::int64_t n = profile ? profile->GetDict()->LookUpInteger("N", 0) : 0;
    // The profile itself is not evaluated; only its "N" counts. N = 3 is judged as DeviceRGB, and
    // any value other than 1, 3 or 4 yields an empty name and so an unknown family.
    const char* device = n == 1 ? "DeviceGray" : n == 3 ? "DeviceRGB" : n == 4 ? "DeviceCMYK" : "";
    model.family = DeviceFamily(device, model.components);
    return model.family != TFamily::Unknown;
  }
  // Neither the colorant's name nor the alternate space is looked at: the tint alone stands for
  // darkness.
  if (family == "Separation") {
    model.family = TFamily::Separation;
    model.components = 1;
    return true;
  }
  if (family == "DeviceN") {
    const auto* names = array->GetLength() > 1 ? As<TgtPDArray>(array->Get(1)) : nullptr;
    // The limit of 32 names matches the fixed array v in TSampleJudge::IsInk; raise both together.
    if (!names || names->GetLength() == 0 || names->GetLength() > 32) return false;
    model.family = TFamily::DeviceN;
    model.components = static_cast<int>(names->GetLength());
    return true;
  }
  model.family = DeviceFamily(family, model.components);  // [/DeviceRGB] and the like
  return model.family != TFamily::Unknown;
}

// v must hold as many values as the family has components: 1, 3 or 4.
double DeviceLuminance(TFamily family, const double* v) {
  switch (family) {
    case TFamily::Gray:
      return GrayLuminance(v[0]);
    case TFamily::RGB:
      return RGBLuminance(v[0], v[1], v[2]);
    case TFamily::CMYK:
      return CMYKLuminance(v[0], v[1], v[2], v[3]);
    default:
      return 0.0;
  }
}

// Tells ink from paper for the samples of one image.
class TSampleJudge {
 public:
  // bits must be one of the depths Judge admits, at most 16. A "Decode" array whose length is not
  // two per component is ignored in favour of the default range.
  TSampleJudge(TColourModel model, int bits, const std::vector<double>& decode,
               const TgtPDArray* colourKey)
      : FModel(std::move(model)), FMaxValue(static_cast<double>((1u << bits) - 1)) {
    // The parameter model has been moved from by now, so the body reads FModel.
    const int n = FModel.components;
    for (int i = 0; i < n; ++i) {
      double low = 0;
      // An Indexed sample is by default its own index: the range 0 to FMaxValue gives a scale of
      // 1.
      double high = FModel.family == TFamily::Indexed ? FMaxValue : 1.0;
      if (decode.size() == static_cast<std::size_t>(2 * n)) {
        low = decode[2 * i];
        high = decode[2 * i + 1];
      }
      FLow.push_back(low);
      // Spreads the raw range over low to high. At 8 bits with the range 0 to 1, sample 128
      // becomes 128 / 255, about 0.502; with [1 0] the scale is -1 / 255 and sample 255 becomes 0.
      FScale.push_back((high - low) / FMaxValue);
    }
    if (colourKey && colourKey->GetLength() == static_cast<std::size_t>(2 * n)) {
      for (std::size_t i = 0; i < colourKey->GetLength(); ++i) {
        const TgtPDBaseObject* value = colourKey->Get(i);
        // An entry that is not a number becomes -1. As an upper bound it matches no sample, so
        // such a key masks nothing.
        FKey.push_back(value && value->IsNumber() ? value->GetNumber() : -1);
      }
    }
  }

  // samples points to one value per component of a single pixel. The key is compared with the raw
  // values, before the decode range is applied, and a pixel is masked only if every component lies
  // within its bounds, ends included.
  bool IsInk(const std::uint16_t* samples) const {
    const int n = FModel.components;
    if (!FKey.empty()) {
      bool masked = true;
      for (int i = 0; i < n && masked; ++i) {
        masked = samples[i] >= FKey[2 * i] && samples[i] <= FKey[2 * i + 1];
      }
      if (masked) return false;  // keyed out: nothing painted here
    }
    double v[32];
    for (int i = 0; i < n; ++i) v[i] = FLow[i] + samples[i] * FScale[i];
    return Luminance(v) < kPaperLuminance;
  }

 private:
  double Luminance(const double* v) const {
    switch (FModel.family) {
      case TFamily::Gray:
      case TFamily::RGB:
      case TFamily::CMYK:
        return DeviceLuminance(FModel.family, v);
      case TFamily::Separation:
        // Tint 0 leaves the paper bare (1.0), full tint is darkest (0.0).
        return 1.0 - std::clamp(v[0], 0.0, 1.0);
      case TFamily::DeviceN: {
        // The strongest colorant decides: tints 0.1 and 0.8 give a luminance of 0.2.
        double most = 0;
        for (int i = 0; i < FModel.components; ++i) most = std::max(most, v[i]);
        return 1.0 - std::clamp(most, 0.0, 1.0);
      }
      case TFamily::Indexed: {
        // The decoded value is rounded to the nearest index, and an index past the palette uses
        // its last entry.
        const int index = std::clamp(static_cast<int>(std::lround(v[0])), 0, FModel.highest);
        double base[4];
        for (int k = 0; k < FModel.baseComponents; ++k) {
          // The bytes go through unsigned char because plain char may be signed, which would turn
          // 0xFF into -1 instead of 255.
          base[k] =
              static_cast<unsigned char>(
                  FModel.palette[static_cast<std::size_t>(index * FModel.baseComponents + k)]) /
              255.0;
        }
        return DeviceLuminance(FModel.base, base);
      }
      case TFamily::Unknown:
        break;
    }
    return 0.0;
  }

  TColourModel FModel;
  double FMaxValue;
  std::vector<double> FLow;
  std::vector<double> FScale;
  // Lower and upper bound for each component in turn; empty when there is no colour key.
  std::vector<double> FKey;
};

// The columns and rows of a width x height image that land in box; false
// when none does.
struct TRegion {
  // First and last column, first and last row; both ends are included.
  int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
};

// Carries the box back through the inverse matrix into the unit square the image is painted on,
// cuts it to 0..1 and scales it to pixels. width and height must be at least 1.
bool RegionUnder(const TgtPDMatrix& matrix, const TgtPageBox& box, int width, int height,
                 TRegion& region) {
  const double det = matrix.M11() * matrix.M22() - matrix.M12() * matrix.M21();
  double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  // A matrix that flattens the image has no usable inverse; the whole image is then examined.
  if (std::abs(det) > 1e-12) {
    const TgtPageBox unit =
        TransformBox(matrix.GetInverse(), box.Left, box.Bottom, box.Right, box.Top);
    if (unit.Right < 0 || unit.Left > 1 || unit.Top < 0 || unit.Bottom > 1) return false;
    u0 = std::max(0.0, unit.Left);
    u1 = std::min(1.0, unit.Right);
    v0 = std::max(0.0, unit.Bottom);
    v1 = std::min(1.0, unit.Top);
  }
  // Row 0 is the top of the unit square.
  region.c0 = std::clamp(static_cast<int>(std::floor(u0 * width)), 0, width - 1);
  // With width 100, u0 = 0.25 and u1 = 0.5 this gives columns 25 to 49. The lower clamp keeps at
  // least one column when the box merely touches an edge.
  region.c1 = std::clamp(static_cast<int>(std::ceil(u1 * width)) - 1, region.c0, width - 1);
  // Height runs upwards but rows run downwards, so the upper edge v1 gives the first row: with
  // height 200, v1 = 0.75 and v0 = 0.5, rows 50 to 99.
  region.r0 = std::clamp(static_cast<int>(std::floor((1 - v1) * height)), 0, height - 1);
  region.r1 = std::clamp(static_cast<int>(std::ceil((1 - v0) * height)) - 1, region.r0, height - 1);
  return true;
}

enum class TCoding { Samples, Jpeg, Unreadable };

TCoding CodingOf(const TgtPDDictionary& dict) {
  std::vector<std::string> filters;
  const TgtPDBaseObject* filter = dict.LookUp("Filter");
  if (const auto* name = As<TgtPDName>(filter)) {
    filters.push_back(name->GetValue());
  } else if (const auto* array = As<TgtPDArray>(filter)) {
    for (std::size_t i = 0; i < array->GetLength(); ++i) {
      const auto* element = As<TgtPDName>(array->Get(i));
      if (!element) return TCoding::Unreadable;
      filters.push_back(element->GetValue());
    }
  } else if (filter) {
    return TCoding::Unreadable;
  }
  // Filters before the last must decode completely so that the last one can be judged by its name
  // alone: [/FlateDecode /DCTDecode] counts as a JPEG. Writing i + 1 keeps the comparison right
  // for an empty list.
  for (std::size_t i = 0; i + 1 < filters.size(); ++i) {
    if (!DecodesCompletely(filters[i])) return TCoding::Unreadable;
  }
  if (filters.empty() || DecodesCompletely(filters.back())) return TCoding::Samples;
  if (filters.back() == "DCTDecode" || filters.back() == "DCT") return TCoding::Jpeg;
  return TCoding::Unreadable;  // JBIG2, JPX, fax, anything unknown
}

bool SamplesHaveInk(TgtPDStream& stream, int width, int components, int bits, const TRegion& region,
                    const TSampleJudge& judge) {
  stream.Reset();
  TgtPDImageStream rows(stream.GetStream(), width, components, bits);
  for (int r = 0; r < region.r0; ++r) {
    if (!rows.SkipLine()) return true;  // data ends early: what is missing is not known
  }
  // A row needs to reach only to the last column of the region; a row cut off beyond it is still
  // usable.
  const std::size_t needed = static_cast<std::size_t>(region.c1 + 1) * components;
  for (int r = region.r0; r <= region.r1; ++r) {
    const std::vector<std::uint16_t>* line = rows.GetLine();
    if (!line || line->size() < needed) return true;
    for (int c = region.c0; c <= region.c1; ++c) {
      if (judge.IsInk(line->data() + static_cast<std::size_t>(c) * components)) return true;
    }
  }
  return false;
}

bool JpegHasInk(TgtPDStream& stream, const TgtPDMatrix& matrix, const TgtPageBox& box,
                std::uint64_t sampleBytes, int components, const TSampleJudge& judge) {
  // The bitmap offers three channels, which can stand for one or three components but not for
  // CMYK.
  if (components != 1 && components != 3) return true;
  // For 1000 x 1000 RGB at 8 bits: 2 * 3,000,000 + 1,048,576 = 7,048,576 bytes, unless the
  // document's limit is lower.
  const std::uint64_t limit = std::min(DecodeLimitOf(stream), sampleBytes * 2 + (1u << 20));
  const platform::TBitmap bitmap = platform::DecodeJpeg(stream.GetDecodedData(limit));
  if (bitmap.Empty() || bitmap.PixelFormat() != platform::TPixelFormat::pf24bit) return true;
  TRegion region;
  // The region is measured in the bitmap's own size, which may differ from the "Width" and
  // "Height" of the dictionary.
  if (!RegionUnder(matrix, box, bitmap.Width(), bitmap.Height(), region)) return false;
  std::uint16_t samples[3];
  for (int r = region.r0; r <= region.r1; ++r) {
    const std::uint8_t* line = bitmap.ScanLine(r);
    for (int c = region.c0; c <= region.c1; ++c) {
      const std::uint8_t* pixel = line + static_cast<std::size_t>(c) * 3;  // blue, green, red
      // Reordered to red, green, blue, the order of the decode ranges and the colour key. With one
      // component the judge reads only the first value.
      samples[0] = pixel[2];
      samples[1] = pixel[1];
      samples[2] = pixel[0];
      if (judge.IsInk(samples)) return true;
    }
  }
  return false;
}

bool IsTrue(const TgtPDBaseObject* value) {
  const auto* boolean = As<TgtPDBoolean>(value);
  return boolean && boolean->GetValue();
}

// Up to 64 numbers, two for each of 32 components. One element that is not a number voids the
// whole list, so the caller falls back to the default range.
std::vector<double> NumbersOf(const TgtPDBaseObject* object) {
  std::vector<double> numbers;
  const auto* array = As<TgtPDArray>(object);
  if (!array || array->GetLength() > 64) return numbers;
  for (std::size_t i = 0; i < array->GetLength(); ++i) {
    const TgtPDBaseObject* value = array->Get(i);
    if (!value || !value->IsNumber()) return {};
    numbers.push_back(value->GetNumber());
  }
  return numbers;
}

bool Judge(const TgtPaintedImage& image, const TgtPageBox& box) {
  if (!image.stream || !image.matrix) return true;
  TgtPDStream& stream = *image.stream;
  const TgtPDDictionary* dict = stream.GetDict();
  if (!dict) return true;
  const std::int64_t width = dict->LookUpInteger("Width", 0);
  const std::int64_t height = dict->LookUpInteger("Height", 0);
  const bool isMask = IsTrue(dict->LookUp("ImageMask"));
  const int bits = isMask ? 1 : static_cast<int>(dict->LookUpInteger("BitsPerComponent", 0));
  // These bounds make the casts to int safe for the value range and keep the product below at 2^53
  // or less (2^24 * 2^24 * 32).
  if (width <= 0 || height <= 0 || width > (1 << 24) || height > (1 << 24)) return true;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) return true;

  TColourModel model;
  std::vector<double> decode = NumbersOf(dict->LookUp("Decode"));
  if (isMask) {
    // A mask paints its fill colour where a sample decodes to 0: a light
    // fill leaves no ink anywhere.
    if (image.fill.space != TgtPaintSpace::Other && image.fill.luminance >= kPaperLuminance) {
      return false;
    }
    // Only the order of the pair matters. With [1 0], sample 1 decodes to 0 and counts as painted;
    // otherwise sample 0 does.
    const bool inverted = decode.size() == 2 && decode[0] > decode[1];
    model.family = TFamily::Gray;
    model.components = 1;
    // Read as grey, 0 where the mask paints and 1 where it does not.
    decode = inverted ? std::vector<double>{1, 0} : std::vector<double>{0, 1};
  } else if (!ReadSpace(dict->LookUp("ColorSpace"), image.resources, 0, model)) {
    return true;
  }
  const int components = model.components;
  const std::uint64_t samples =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * components;
  if (samples > kMaxSamples) return true;
  // Each row is rounded up to whole bytes before multiplying: 10 one-bit samples take 2 bytes per
  // row.
  const std::uint64_t sampleBytes =
      (static_cast<std::uint64_t>(width) * components * bits + 7) / 8 * height;

  // "Mask" acts as a colour key only when it is an array; a stencil stream gives nullptr here and
  // is not applied.
  const TSampleJudge judge(model, bits, decode,
                           isMask ? nullptr : As<TgtPDArray>(dict->LookUp("Mask")));
  switch (CodingOf(*dict)) {
    case TCoding::Samples: {
      TRegion region;
      if (!RegionUnder(*image.matrix, box, static_cast<int>(width), static_cast<int>(height),
                       region)) {
        return false;
      }
      return SamplesHaveInk(stream, static_cast<int>(width), components, bits, region, judge);
    }
    case TCoding::Jpeg:
      // The bitmap's channels have 8 bits, so the judge's scale fits them only when the dictionary
      // also says 8.
      return bits != 8 || JpegHasInk(stream, *image.matrix, box, sampleBytes, components, judge);
    case TCoding::Unreadable:
      break;
  }
  return true;
}

}  // namespace

bool ImageHasInkIn(const TgtPaintedImage& image, const TgtPageBox& box) {
  try {
    return Judge(image, box);
  } catch (const std::exception&) {
    return true;  // damaged data, a JPEG of a kind not read
  }
}

}  // namespace rotulix::pdf
