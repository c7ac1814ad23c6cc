/*
 * Picks the font class for a font dictionary and reads the descriptor fields that fonts share.
 * MakeFont chooses by subtype and hands the dictionary to the class's constructor.
 * ReadFontDescriptor refines FFontType and records where the font file lies without decoding it.
 * GetEmbeddedFontStream follows that reference on demand and keeps the decoded bytes.
 */
#include "pdf/font/PDFont.h"

#include <cmath>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/font/PD8bitFont.h"
#include "pdf/font/PDCIDFont.h"

namespace rotulix::pdf {

// The range tests come before the cast because converting a double outside int's range is
// undefined. The cast drops the fraction, so 499.6 gives 499; a caller that wants rounding rounds
// first, as ReadFontDescriptor does.
int ClampedInt(double value, int low, int high) {
  if (!(value >= low)) return low;  // also NaN
  if (value > high) return high;
  return static_cast<int>(value);
}

const char* FontSubtypeName(TgtPDFontType type) {
  switch (type) {
    case TgtPDFontType::Type1:
      return "Type1";
    case TgtPDFontType::Type1C:
      return "Type1C";
    case TgtPDFontType::Type1COT:
      return "Type1COT";
    case TgtPDFontType::Type3:
      return "Type3";
    case TgtPDFontType::TrueType:
      return "TrueType";
    case TgtPDFontType::TrueTypeOT:
      return "TrueTypeOT";
    case TgtPDFontType::CIDType0:
      return "CIDFontType0";
    case TgtPDFontType::CIDType0C:
      return "CIDFontType0C";
    case TgtPDFontType::CIDType2:
      return "CIDFontType2";
    default:
      return "";
  }
}

TgtPDFont::TgtPDFont(TgtPDBaseDoc* parentDoc, TgtPDElement* parentElement)
    : TgtPDElement(nullptr, parentDoc, parentElement) {}

// Defined here, where TgtMemoryStream and TgtPDIndirectRef are complete: the header only declares
// them, and the unique_ptr members need the full types to delete them.
TgtPDFont::~TgtPDFont() = default;

std::unique_ptr<TgtPDFont> TgtPDFont::MakeFont(TgtPDBaseDoc* parentDoc,
                                               TgtPDElement* resourceObject,
                                               TgtPDDictionary* fontDict, const std::string& tag) {
  if (!fontDict) return nullptr;
  const auto* subtype = As<TgtPDName>(fontDict->LookUp("Subtype"));
  if (!subtype) return nullptr;
  const std::string name = fontDict->LookUpName("BaseFont");
  const std::string& kind = subtype->GetValue();
  if (kind == "Type0") {
    return std::make_unique<TgtPDCIDFont>(parentDoc, name, tag, fontDict, resourceObject);
  }
  // A subtype not matched below still gives an 8-bit font, with UnknowType.
  TgtPDFontType type = TgtPDFontType::UnknowType;
  if (kind == "Type1" || kind == "MMType1") {
    type = TgtPDFontType::Type1;
  } else if (kind == "Type1C") {
    type = TgtPDFontType::Type1C;
  } else if (kind == "Type3") {
    type = TgtPDFontType::Type3;
  } else if (kind == "TrueType") {
    type = TgtPDFontType::TrueType;
  }
  return std::make_unique<TgtPD8bitFont>(parentDoc, type, name, tag, fontDict, resourceObject);
}

TgtPDDictionary* TgtPDFont::GetFontDict() const {
  return As<TgtPDDictionary>(FBaseObject);
}

// Replaces any stream held before, so a pointer got earlier from GetEmbeddedFontStream is dead
// after this call. These bytes then win over a font file the descriptor refers to.
void TgtPDFont::SetEmbeddedFontStream(const std::string& bytes) {
  FEmbeddedFontStream = std::make_unique<TgtMemoryStream>(bytes);
}

TgtMemoryStream* TgtPDFont::GetEmbeddedFontStream() {
  // A successful decode is kept for later calls. A failed one is not remembered, so the next call
  // tries again.
  if (!FEmbeddedFontStream && FEmbededFontIndRef && FParentDoc) {
    if (auto* stream = As<TgtPDStream>(FParentDoc->GetObject(FEmbededFontIndRef->ObjNumber()))) {
      try {
        FEmbeddedFontStream = std::make_unique<TgtMemoryStream>(stream->GetDecodedData());
      } catch (const ExPDFError&) {
        return nullptr;  // a damaged font file is no font file
      }
    }
  }
  if (FEmbeddedFontStream) FEmbeddedFontStream->Reset();
  return FEmbeddedFontStream.get();
}

// FName and a first FFontType must be set before this call: the subset test reads the one, and the
// FontFile2 and OpenType cases build on the other.
void TgtPDFont::ReadFontDescriptor(TgtPDDictionary* fontDict) {
  FFlags = ffSerif;
  FMissingWidth = 0;
  // A subset font's name starts with six letters and "+".
  const bool isSubset = FName.size() > 6 && FName[6] == '+';
  auto* descriptor = fontDict->LookUpAs<TgtPDDictionary>("FontDescriptor");
  if (!descriptor) return;

  FFlags = static_cast<std::uint32_t>(descriptor->LookUpInteger("Flags", FFlags));
  FEmbeddedFontName = descriptor->LookUpName("FontName");

  // Only an indirect reference counts, since its object number is what GetEmbeddedFontStream later
  // looks up.
  const auto fileRef = [&](std::string_view key) -> const TgtPDBaseObject* {
    const TgtPDBaseObject* ref = descriptor->LookupRefObj(key);
    return (ref && ref->IsIndirectRef()) ? ref : nullptr;
  };
  const TgtPDBaseObject* ref = nullptr;
  if ((ref = fileRef("FontFile"))) {
    FFontType = TgtPDFontType::Type1;
  } else if ((ref = fileRef("FontFile2"))) {
    FFontType = FFontType == TgtPDFontType::CIDType0   ? TgtPDFontType::CIDType2
                : FFontType == TgtPDFontType::CIDType2 ? TgtPDFontType::CIDType2
                                                       : TgtPDFontType::TrueType;
  } else if ((ref = fileRef("FontFile3"))) {
    const auto* stream = descriptor->LookUpAs<TgtPDStream>("FontFile3");
    const std::string subtype =
        stream && stream->GetDict() ? stream->GetDict()->LookUpName("Subtype") : std::string();
    if (subtype == "Type1") {
      FFontType = TgtPDFontType::Type1;
    } else if (subtype == "Type1C") {
      FFontType = TgtPDFontType::Type1C;
    } else if (subtype == "TrueType") {
      FFontType = TgtPDFontType::TrueType;
    } else if (subtype == "CIDFontType0C") {
      FFontType = TgtPDFontType::CIDType0C;
    } else if (subtype == "OpenType") {
      // OpenType names only the container, so the kind of font comes from the type known so far:
      // Type1 becomes Type1COT, CIDType2 becomes CIDType2OT.
      switch (FFontType) {
        case TgtPDFontType::TrueType:
          FFontType = TgtPDFontType::TrueTypeOT;
          break;
        case TgtPDFontType::Type1:
          FFontType = TgtPDFontType::Type1COT;
          break;
        case TgtPDFontType::CIDType0:
          FFontType = TgtPDFontType::CIDType0COT;
          break;
        case TgtPDFontType::CIDType2:
          FFontType = TgtPDFontType::CIDType2OT;
          break;
        default:
          break;
      }
    }
  }
  if (ref)
    FEmbededFontIndRef = std::make_unique<TgtPDIndirectRef>(ref->ObjNumber(), ref->GenNumber());
  // A name such as ABCDEF+Demo has its plus at index 6 and counts as a subset, but without a font
  // file the result is still etNone.
  FEmbeddingType = !ref       ? TgtEmbeddingType::etNone
                   : isSubset ? TgtEmbeddingType::etSubset
                              : TgtEmbeddingType::etFull;

  if (const TgtPDBaseObject* missing = descriptor->LookUp("MissingWidth");
      missing && missing->IsNumber()) {
    // Rounded before clamping: 277.6 gives 278, and 1e300 gives 100000.
    FMissingWidth = ClampedInt(std::nearbyint(missing->GetNumber()), -100000, 100000);
  }
  if (const TgtPDBaseObject* ascent = descriptor->LookUp("Ascent"); ascent && ascent->IsNumber()) {
    // Descriptor values are thousandths of the font size: 905 gives 0.905. Zero is treated as not
    // given and leaves the field as it was.
    if (ascent->GetNumber() != 0) FAscent = ascent->GetNumber() * 0.001;
  }
  if (const TgtPDBaseObject* descent = descriptor->LookUp("Descent");
      descent && descent->IsNumber()) {
    // The sign in the file does not matter: 212 and -212 both give -0.212.
    if (descent->GetNumber() != 0) FDescent = -std::abs(descent->GetNumber()) * 0.001;
  }
  if (auto* box = descriptor->LookUpAs<TgtPDArray>("FontBBox")) {
    const TgtPDRect rect(box);
    if (rect.IsValid()) FFontBox = TgtPDRect(rect.Left(), rect.Top(), rect.Right(), rect.Bottom());
  }
}

}  // namespace rotulix::pdf
