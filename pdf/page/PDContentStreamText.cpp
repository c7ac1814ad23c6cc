// Text output of a content stream: font resource, position and the text
// blocks.
#include <cmath>
#include <numbers>
#include <vector>

#include "pdf/core/NumberFormat.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/font/Font.h"
#include "pdf/font/PD8bitFont.h"
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDPageTree.h"
#include "pdf/page/PDResource.h"

namespace rotulix::pdf {

namespace {

// Lines of text: a line ends after a line feed or a carriage return not
// followed by one, and at the end of the text (so a text ending with a
// line break has an empty last line; an empty text has none). Backspace,
// line feed, form feed and carriage return are dropped, a tab becomes
// eight blanks.
std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool lineEnd = c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    if (lineEnd) {
      lines.push_back(std::move(line));
      line.clear();
    } else if (c == '\t') {
      line.append(8, ' ');
    } else if (c != '\b' && c != '\f' && c != '\r') {
      line.push_back(c);
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

// A string literal's content: parentheses and backslashes escaped.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string TextBlock(double charSpacing, int size, const std::string& tag, double x, double y,
                      std::string_view shown) {
  const std::string s = FormatInteger(size);
  return "BT\r\n" + FormatFixed(charSpacing, 8) + " Tc\r\n0 Tw 100 Tz " + s + " TL\r\n/" + tag +
         " " + s + " Tf\r\n" + FormatReal(x) + " " + FormatReal(y) + " Td\r\n(" + Escape(shown) +
         ") Tj\r\nET\r\n";
}

// A rule of the text's width at the given height above the baseline, in
// the colour of the font (underline and strike-out).
std::string Rule(const TgtFont& font, double lineWidth, double x, double y, double width) {
  const std::uint32_t color = font.GetColor();
  return ColorToPDFColor(static_cast<int>(color & 0xFF)) + " " +
         ColorToPDFColor(static_cast<int>((color >> 8) & 0xFF)) + " " +
         ColorToPDFColor(static_cast<int>((color >> 16) & 0xFF)) + " RG\r\n" +
         FormatReal(lineWidth) + " w\r\n" + FormatReal(x) + " " + FormatReal(y) + " m\r\n" +
         FormatReal(x + width) + " " + FormatReal(y) + " l\r\nS\r\n";
}

std::string Fixed3(double value) {
  return FormatFixed(value, 3);
}

struct TgtFoundFont {
  std::string Tag;
  TgtPDDictionary* Dict = nullptr;
};

// The first font of the resources whose "BaseFont" is name (a font object
// made from it would have that name), read from the dictionaries: making
// the resource's font objects costs far more, and a long document holds
// many pages.
TgtFoundFont FindFontByBaseFont(TgtPDResource* resource, const std::string& name) {
  const TgtPDDictionary* fonts =
      resource ? resource->GetSubDictionary(TgtPDResourceType::resFont) : nullptr;
  if (!fonts) return {};
  for (std::size_t i = 0; i < fonts->GetLength(); ++i) {
    const std::string* tag = fonts->GetKey(i);
    auto* fontDict = As<TgtPDDictionary>(fonts->GetValue(i));
    if (!tag || !fontDict || !As<TgtPDName>(fontDict->LookUp("Subtype"))) continue;
    if (fontDict->LookUpName("BaseFont") == name) return {*tag, fontDict};
  }
  return {};
}

}  // namespace

std::string TgtPDContentStream::FontResourceTag(TgtPD8bitFont& fontObject) {
  TgtPDPageTree* tree = FPage->GetPageTree();
  const std::string& name = fontObject.GetName();
  if (!FPage->GetResource()) {
    FPage->GetPageDict()->SetKeyValue("Resources", std::make_unique<TgtPDDictionary>(FParentDoc));
  }
  // The first page that already has a font of this base font lends its tag.
  std::string tag;
  TgtPDDictionary* fontDict = nullptr;
  const int pageCount = tree ? tree->GetCount() : 0;
  for (int number = 1; number <= pageCount && tag.empty(); ++number) {
    TgtPDPage* page = tree->GetPage(number);
    TgtPDResource* resource = page ? page->GetResource() : nullptr;
    if (!resource) continue;
    const TgtFoundFont found = FindFontByBaseFont(resource, name);
    tag = found.Tag;
    fontDict = found.Dict;
  }
  if (tag.empty()) {
    tag = FPage->GetResource()->GetResourceName(TgtPDResourceType::resFont);
    fontObject.SetTag(tag);
    fontObject.CreateFontDict();
    FPage->AddResource(TgtPDResourceType::resFont, tag, fontObject.GetFontDict());
    return tag;
  }
  TgtPDResource* own = FPage->GetResource();
  TgtPDDictionary* ownFonts = own ? own->GetSubDictionary(TgtPDResourceType::resFont) : nullptr;
  if (!ownFonts || !ownFonts->LookupRefObj(tag)) {
    FPage->AddResource(TgtPDResourceType::resFont, tag, fontDict);
  } else if (ownFonts->LookUp(tag) != fontDict) {
    // This page uses the tag for another font: the lent font gets a name
    // of its own here, or the text would be drawn in that other font.
    tag = own->GetResourceName(TgtPDResourceType::resFont);
    FPage->AddResource(TgtPDResourceType::resFont, tag, fontDict);
  }
  // The dictionary is now measured for this font.
  if (TgtPDDictionary* onPage = FindFontByBaseFont(FPage->GetResource(), name).Dict) {
    fontDict = onPage;
  }
  if (!fontDict) return tag;
  if (auto* widths = fontDict->LookUpAs<TgtPDArray>("Widths")) {
    while (widths->GetLength() > 0) widths->Remove(widths->GetLength() - 1);
    const auto& charWidths = fontObject.GetCharWidths();
    for (int code = 32; code <= 255; ++code) {
      widths->Add(std::make_unique<TgtPDInteger>(
          static_cast<std::int32_t>(std::nearbyint(charWidths[code]))));
    }
    widths->SetIsChanged(true);
    if (fontDict->LookUpAs<TgtPDInteger>("FirstChar")) {
      fontDict->SetKeyValue("FirstChar", std::make_unique<TgtPDInteger>(32));
    }
    if (fontDict->LookUpAs<TgtPDInteger>("LastChar")) {
      fontDict->SetKeyValue("LastChar", std::make_unique<TgtPDInteger>(255));
    }
    fontDict->SetIsChanged(true);
  }
  return tag;
}

void TgtPDContentStream::TextOut(const std::string& text, const TgtFont& font, double x, double y,
                                 int writingMode, int angle) {
  if (!FPage || !FParentDoc) return;
  TgtPD8bitFont fontObject(FParentDoc, font, FPage);
  const double underlineWidth = fontObject.GetUnderscoreSize() * 0.75;
  const double underlinePosition = fontObject.GetUnderscorePosition() * 0.75;
  const double strikeOutPosition =
      (fontObject.GetAscent() + fontObject.GetDescent()) / 64 / 2 * 0.75;
  const double lineHeight = fontObject.GetHeight(text, font);
  const std::string tag = FontResourceTag(fontObject);
  const int size = font.GetSize();
  const double radians = angle * std::numbers::pi / 180.0;

  const double firstX = x;
  const double firstY = y;
  y = std::abs(y - 0.75 * size);
  TranslateXY(x, y);
  std::string out;
  const int rotate = FPage->GetNormalizedRotate();
  if (rotate != 0) {
    // Text space turned with the page, its origin on the first baseline,
    // so that the text reads upright on screen; kept inside its own q/Q.
    const TgtUserPoint origin = PlacePoint(firstX, firstY - 0.75 * size);
    const double r = rotate * std::numbers::pi / 180.0;
    out += "q\r\n" + Fixed3(std::cos(r)) + " " + Fixed3(std::sin(r)) + " " + Fixed3(-std::sin(r)) +
           " " + Fixed3(std::cos(r)) + " " + Fixed3(origin.X) + " " + Fixed3(origin.Y) + " cm\r\n";
    x = y = 0;
  }
  const auto decorate = [&](std::string_view shown, double atX, double atY) {
    if (shown.empty()) return;
    const double width = fontObject.GetWidth(shown, font);
    if (font.GetStyle() & fsUnderline) {
      out += Rule(font, underlineWidth / 2, atX, atY + underlinePosition + underlineWidth, width);
    }
    if (font.GetStyle() & fsStrikeOut) {
      out += Rule(font, underlineWidth / 2, atX, atY + strikeOutPosition + underlineWidth, width);
    }
  };

  if (writingMode == 1) {
    // One block per character, down (or along the angle) by the line height.
    for (const char c : text) {
      const std::string_view shown(&c, 1);
      out += TextBlock(0, size, tag, x, y, shown);
      if (c != ' ') decorate(shown, x, y);
      x += lineHeight * std::sin(radians);
      y -= lineHeight * std::cos(radians);
    }
  } else if (angle == 0 || angle == 360) {
    const std::vector<std::string> lines = TextLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) y -= size;
      const double charSpacing = fontObject.GetPDFCharSpacing(lines[i], font) / 2;
      out += TextBlock(charSpacing, size, tag, x, y, lines[i]);
      decorate(lines[i], x, y);
    }
  } else {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    for (const std::string& line : TextLines(text)) {
      const double left = x - 0.75 * size;
      const double bottom = y - size;
      out += "BT\r\n/" + tag + " " + FormatInteger(size) + " Tf\r\n" + Fixed3(c) + " " + Fixed3(s) +
             " " + Fixed3(-s) + " " + Fixed3(c) + " " + Fixed3(left) + " " + Fixed3(bottom) +
             " Tm \r\n(" + Escape(line) + ") Tj\r\nET\r\n";
      y -= lineHeight * c;
      x += lineHeight * s;
    }
  }
  if (rotate != 0) out += "Q\r\n";
  Write(out);
}

}  // namespace rotulix::pdf
