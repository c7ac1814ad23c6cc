/*
 * Gathers the fonts named in the pages' resources and embeds installed font files into TrueType
 * fonts that lack one. PageFonts builds the font objects of a single page; GetFontList moves them
 * into FFontList, which this object owns, while EnumFonts only lends them to its callback.
 * Embedding first extends the list and then works on just the entries it has added. A font used by
 * several pages shows up once for each of them.
 */
#include "pdf/document/PDDocumentFonts.h"

#include <algorithm>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/document/PDDocument.h"
#include "pdf/font/FontProcessor.h"
#include "pdf/font/PD8bitFont.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDResource.h"
#include "platform/FontLookup.h"

namespace rotulix::pdf {

namespace {

// Ignores case. The word must not be empty: an empty match would erase nothing and leave the
// position where it is, so the loop would never end.
void EraseWord(std::string& text, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= text.size();) {
    const bool match = std::equal(word.begin(), word.end(), text.begin() + at, [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
    if (match) {
      text.erase(at, word.size());
    } else {
      ++at;
    }
  }
}

}  // namespace

std::vector<std::unique_ptr<TgtPDFont>> TgtPDDocumentFonts::PageFonts(int pageNumber) {
  std::vector<std::unique_ptr<TgtPDFont>> fonts;
  TgtPDPage* page = FDocument.GetPage(pageNumber);
  TgtPDResource* resource = page ? page->GetResource() : nullptr;
  TgtPDDictionary* resourceDict = resource ? resource->GetResourceDict() : nullptr;
  auto* fontDict = resourceDict ? resourceDict->LookUpAs<TgtPDDictionary>("Font") : nullptr;
  if (!fontDict) return fonts;
  for (std::size_t i = 0; i < fontDict->GetLength(); ++i) {
    const std::string* tag = fontDict->GetKey(i);
    auto font = TgtPDFont::MakeFont(FDocument.GetBaseDoc(), resource,
                                    As<TgtPDDictionary>(fontDict->GetValue(i)), tag ? *tag : "");
    if (font) fonts.push_back(std::move(font));
  }
  return fonts;
}

const std::vector<std::unique_ptr<TgtPDFont>>& TgtPDDocumentFonts::GetFontList() {
  const int count = FDocument.GetPageCount();
  for (int page = 1; page <= count; ++page) {
    for (auto& font : PageFonts(page)) FFontList.push_back(std::move(font));
  }
  return FFontList;
}

void TgtPDDocumentFonts::EnumFonts(int firstPage, int lastPage) {
  if (!OnEnumFont) return;
  bool continueEnum = true;
  for (int page = std::max(firstPage, 1); page <= lastPage && continueEnum; ++page) {
    // These font objects live only until their page is done, so a callback must not keep the
    // pointer.
    for (auto& font : PageFonts(page)) {
      OnEnumFont(font.get(), font->GetName(), continueEnum);
      if (!continueEnum) break;
    }
  }
}

void TgtPDDocumentFonts::EmbedUsedTrueTypeFonts() {
  EmbedUsedTrueTypeFonts("", 0, TgtEmbeddingType::etFull);
}

void TgtPDDocumentFonts::EmbedUsedTrueTypeFonts(const std::string& fontName,
                                                TgtFontStyles fontStyles,
                                                TgtEmbeddingType embedType) {
  if (embedType == TgtEmbeddingType::etNone) return;
  const std::size_t known = FFontList.size();
  GetFontList();
  for (std::size_t i = known; i < FFontList.size(); ++i) {
    auto* font = dynamic_cast<TgtPD8bitFont*>(FFontList[i].get());
    if (!font || font->GetFontType() != TgtPDFontType::TrueType || font->HasFontFile()) continue;
    std::string family = font->GetName();
    // Separators go before the style words, which leaves the bare family: "Foo Sans-Bold" becomes
    // "FooSansBold" and then "FooSans". The caller's fontName is compared with that form, case
    // included.
    std::erase_if(family, [](char c) { return c == ' ' || c == '-' || c == ','; });
    EraseWord(family, "Bold");
    EraseWord(family, "Italic");
    TgtFontStyles styles = font->IsItalic() ? fsItalic : 0;
    if (font->IsBold()) styles = fsBold;
    // No name and no styles takes every candidate; a name with styles 0 takes only a face that is
    // neither bold nor italic.
    const bool wanted =
        (fontName.empty() && fontStyles == 0) || (family == fontName && styles == fontStyles);
    if (!wanted || embedType != TgtEmbeddingType::etFull) continue;

    std::uint8_t error = 0;
    TgtFontProcessor processor(family, 12, styles & fsBold, styles & fsItalic, error);
    auto* fontDict = font->GetFontDict();
    auto* descriptor = fontDict ? fontDict->LookUpAs<TgtPDDictionary>("FontDescriptor") : nullptr;
    const auto stream = processor.GetFontStream();
    // A font that has no descriptor, or whose installed file cannot be had, stays as it is and the
    // loop goes on with the next one.
    if (error != Success || !descriptor || !stream) continue;
    font->EmbedFontFile(descriptor, *stream);
    descriptor->SetIsChanged(true);
  }
}

std::vector<std::pair<std::string, std::string>> TgtPDDocumentFonts::GetFonts() {
  std::vector<std::pair<std::string, std::string>> fonts;
  for (const auto& family : platform::InstalledFamilies()) {
    std::string compact = family;
    std::erase(compact, ' ');
    fonts.emplace_back(std::move(compact), family);
  }
  return fonts;
}

}  // namespace rotulix::pdf
