#pragma once

#include <map>
#include <string>

#include "pdf/font/PDFont.h"

namespace rotulix::pdf {

// A composite ("Type0") font of a document, read as far as listing and
// measuring need: its tag and name, the type and descriptor of its first
// descendant font, the character collection, the CMap name and the widths.
class TgtPDCIDFont : public TgtPDFont {
 public:
  TgtPDCIDFont(TgtPDBaseDoc* parentDoc, const std::string& name, const std::string& tag,
               TgtPDDictionary* fontDict, TgtPDElement* parent);

  // A read font already has its dictionary: nothing to write.
  void CreateFontDict() override {}
  bool IsCIDFont() const override { return true; }
  int WritingMode() const override { return FWritingMode; }
  // Width of a CID in text-space units ("W" entry, else the default width).
  double GetCharWidth(int cid) const override;

  // "Registry-Ordering-UCS2" of the descendant's "CIDSystemInfo".
  const std::string& GetCollectionName() const { return FCollectionName; }
  // The CMap's name ("Custom" for an embedded CMap stream).
  const std::string& GetCMapName() const { return FCMapName; }
  double GetDefaultWidth() const { return FDefaultWidth; }

 private:
  void ReadWidths(TgtPDDictionary* descendant);

  std::string FCollectionName;
  std::string FCMapName;
  int FWritingMode = 0;
  double FDefaultWidth = 1.0;
  std::map<int, double> FCIDWidths;
};

}  // namespace rotulix::pdf
