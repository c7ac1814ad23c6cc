/*
 * Reads a composite font from its font dictionary: the encoding comes from the outer dictionary,
 * while the type, descriptor, character collection and widths come from the first entry of
 * "DescendantFonts". The constructor does all the reading, and afterwards GetCharWidth only
 * consults the collected map and the default width. Widths are scaled from 1/1000 em to text-space
 * units as they are stored, so 500 becomes 0.5.
 */
#include "pdf/font/PDCIDFont.h"

#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"

namespace rotulix::pdf {

namespace {

// Widths kept per font: a "W" array can list a range of millions of CIDs in
// a few bytes; more entries than a real font has glyphs are not read.
constexpr std::size_t kMaxCIDWidths = 65536;

// Accepts either object type for the value and yields an empty string for any other.
std::string StringOrName(TgtPDDictionary* dict, std::string_view key) {
  const TgtPDBaseObject* value = dict->LookUp(key);
  if (const auto* s = As<TgtPDString>(value)) return s->GetBytes();
  if (const auto* n = As<TgtPDName>(value)) return n->GetValue();
  return {};
}

}  // namespace

TgtPDCIDFont::TgtPDCIDFont(TgtPDBaseDoc* parentDoc, const std::string& name, const std::string& tag,
                           TgtPDDictionary* fontDict, TgtPDElement* parent)
    : TgtPDFont(parentDoc, parent) {
  FBaseObject = fontDict;
  FName = name;
  FOrginalName = name;
  FBaseFont = name;
  FTag = tag;
  // These values remain when the constructor returns early, without a dictionary or a descendant
  // font.
  FAscent = 0.95;
  FDescent = -0.35;
  if (!fontDict) return;

  if (const TgtPDBaseObject* encoding = fontDict->LookUp("Encoding")) {
    if (const auto* cmapName = As<TgtPDName>(encoding)) {
      FCMapName = cmapName->GetValue();
      // "Identity-V" gives 1 and "Identity-H" gives 0. ReadWidths picks its keys by this value, so
      // the encoding has to be read before the widths.
      FWritingMode = FCMapName.ends_with("-V") ? 1 : 0;
    } else if (encoding->IsStream()) {
      FCMapName = "Custom";
    }
  }
  auto* descendants = fontDict->LookUpAs<TgtPDArray>("DescendantFonts");
  auto* descendant = descendants && descendants->GetLength() > 0
                         ? As<TgtPDDictionary>(descendants->Get(0))
                         : nullptr;
  if (!descendant) return;
  const std::string subtype = descendant->LookUpName("Subtype");
  FFontType = subtype == "CIDFontType2"   ? TgtPDFontType::CIDType2
              : subtype == "CIDFontType0" ? TgtPDFontType::CIDType0
                                          : TgtPDFontType::UnknowType;
  ReadFontDescriptor(descendant);
  if (auto* info = descendant->LookUpAs<TgtPDDictionary>("CIDSystemInfo")) {
    // Registry "Adobe" and Ordering "Japan1" give "Adobe-Japan1-UCS2".
    FCollectionName =
        StringOrName(info, "Registry") + "-" + StringOrName(info, "Ordering") + "-UCS2";
  }
  ReadWidths(descendant);
}

void TgtPDCIDFont::ReadWidths(TgtPDDictionary* descendant) {
  const char* defaultKey = FWritingMode == 1 ? "DW2" : "DW";
  if (const TgtPDBaseObject* dw = descendant->LookUp(defaultKey); dw && dw->IsNumber()) {
    FDefaultWidth = dw->GetNumber() * 0.001;
  }
  auto* widths = descendant->LookUpAs<TgtPDArray>(FWritingMode == 1 ? "W2" : "W");
  if (!widths) return;
  // Entries are "c [w1 w2 ...]" or "cFirst cLast w".
  const std::size_t length = widths->GetLength();
  // Each pass consumes one entry, two or three elements long. For [1 [500 600] 10 12 250], CIDs 1
  // and 2 get 0.5 and 0.6, and CIDs 10 to 12 get 0.25. A later entry for the same CID replaces the
  // earlier width.
  for (std::size_t i = 0; i + 1 < length && FCIDWidths.size() < kMaxCIDWidths;) {
    const TgtPDBaseObject* first = widths->Get(i);
    const TgtPDBaseObject* second = widths->Get(i + 1);
    if (!first || !first->IsNumber() || !second) break;
    // Leaves 65536 below the largest int, so that a list position up to that size can be added to
    // the start CID and still fit.
    constexpr int kMaxCID = 0x7FFFFFFF - 0x10000;
    const long long start = ClampedInt(first->GetNumber(), 0, kMaxCID);
    if (const auto* list = As<TgtPDArray>(second)) {
      for (std::size_t k = 0; k < list->GetLength() && FCIDWidths.size() < kMaxCIDWidths; ++k) {
        if (const auto* w = list->Get(k); w && w->IsNumber()) {
          FCIDWidths[static_cast<int>(start + static_cast<long long>(k))] = w->GetNumber() * 0.001;
        }
      }
      i += 2;
    } else if (i + 2 < length && second->IsNumber()) {
      const TgtPDBaseObject* w = widths->Get(i + 2);
      const long long last = ClampedInt(second->GetNumber(), 0, kMaxCID);
      if (w && w->IsNumber()) {
        // The size check ends a range such as 0 to 2000000000 once the map is full. A range whose
        // last CID lies below its first adds nothing.
        for (long long cid = start; cid <= last && FCIDWidths.size() < kMaxCIDWidths; ++cid) {
          FCIDWidths[static_cast<int>(cid)] = w->GetNumber() * 0.001;
        }
      }
      i += 3;
    } else {
      // Without a valid second element the start of the next entry is unknown, so reading stops
      // and the widths collected so far are kept.
      break;
    }
  }
}

double TgtPDCIDFont::GetCharWidth(int cid) const {
  const auto it = FCIDWidths.find(cid);
  return it == FCIDWidths.end() ? FDefaultWidth : it->second;
}

}  // namespace rotulix::pdf
