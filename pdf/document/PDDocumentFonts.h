#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pdf/font/Font.h"
#include "pdf/font/PDFont.h"

namespace rotulix::pdf {

class TgtPDDocument;

// Reported once per font of a page; clearing continueEnum stops the
// enumeration.
using TgtEnumFontEvent =
    std::function<void(TgtPDFont* font, const std::string& fontName, bool& continueEnum)>;

// The font operations of a whole document: the fonts of every page's
// resources, made with TgtPDFont::MakeFont from the entries of their "Font"
// dictionaries, and the embedding of the TrueType fonts they use. The font
// objects belong to this object; the document must outlive it.
class TgtPDDocumentFonts {
 public:
  explicit TgtPDDocumentFonts(TgtPDDocument& document) : FDocument(document) {}

  // Appends the fonts of pages 1..page count (each page's fonts in resource
  // order) to the list and returns it; every call appends again.
  const std::vector<std::unique_ptr<TgtPDFont>>& GetFontList();

  // Reports the fonts of pages firstPage..lastPage to OnEnumFont.
  void EnumFonts(int firstPage, int lastPage);
  TgtEnumFontEvent OnEnumFont;

  // Embeds the complete installed font file of every TrueType font the
  // document uses without a font file; with a name and styles only that
  // font. etSubset and etNone embed nothing.
  void EmbedUsedTrueTypeFonts();
  void EmbedUsedTrueTypeFonts(const std::string& fontName, TgtFontStyles fontStyles,
                              TgtEmbeddingType embedType);

  // One pair per installed font family: the name without blanks, and the
  // name as installed.
  static std::vector<std::pair<std::string, std::string>> GetFonts();

 private:
  // The fonts of one page, in resource order.
  std::vector<std::unique_ptr<TgtPDFont>> PageFonts(int pageNumber);

  TgtPDDocument& FDocument;
  std::vector<std::unique_ptr<TgtPDFont>> FFontList;
};

}  // namespace rotulix::pdf
