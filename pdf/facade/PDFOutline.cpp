/*
 * Reads and extends a document's outline, turning stored title bytes into UTF-8 and page numbers
 * into destination arrays. Reading goes from an item to its first child and then along the
 * siblings, with an empty optional marking the end. Adding prepares the title, look and target
 * first, then hands them to the wrapped bookmark in one call and wraps the item that comes back.
 */
#include "pdf/facade/PDFOutline.h"

#include <algorithm>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDString.h"
#include "pdf/core/PDTokens.h"
#include "pdf/core/TextCodec.h"
#include "pdf/document/PDDocument.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

namespace {

// Takes each byte as the code point of the same number, so values from 0x80 up become two UTF-8
// bytes: 0xE9 gives 0xC3 0xA9.
std::string Latin1ToUtf8(const std::string& bytes) {
  std::string utf8;
  utf8.reserve(bytes.size());
  for (const unsigned char c : bytes) {
    if (c < 0x80) {
      utf8.push_back(static_cast<char>(c));
    } else {
      utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return utf8;
}

std::u16string Utf16BigEndian(const std::string& bytes) {
  std::u16string text;
  // Stopping at i + 1 drops an odd last byte. The bytes 0x20 0xAC give the one unit 0x20AC.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                         static_cast<unsigned char>(bytes[i + 1])));
  }
  return text;
}

// Scales one byte of the colour to the range 0 to 1: 0x80 gives 128 / 255, about 0.502.
double ColourComponent(std::uint32_t colour, int shift) {
  return static_cast<double>((colour >> shift) & 0xFF) / 255.0;
}

}  // namespace

TgtPDOutlineLook OutlineLookOf(const TgtBookmarkAttribute& attribute) {
  TgtPDOutlineLook look;
  // Red is the lowest byte, so 0x000000FF is pure red.
  look.red = ColourComponent(attribute.Color, 0);
  look.green = ColourComponent(attribute.Color, 8);
  look.blue = ColourComponent(attribute.Color, 16);
  // In the PDF item flags, 2 is bold and 1 is italic; both together give 3.
  if (attribute.FontStyles & bfsBold) look.flags |= 2;
  if (attribute.FontStyles & bfsItalic) look.flags |= 1;
  return look;
}

std::unique_ptr<TgtPDString> OutlineTitle(const std::string& utf8) {
  // Empty text passes this test too and becomes an empty plain string.
  const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return std::make_unique<TgtPDString>(utf8, false);
  return TgtPDString::FromText(utf8);
}

std::unique_ptr<TgtPDBaseObject> MakeDestinationArray(TgtPDDocument& doc,
                                                      const TgtPDFDestination& destination) {
  TgtPDPage* page = doc.GetPage(destination.PageNo);
  const TgtPDDictionary* dict = page ? page->GetPageDict() : nullptr;
  // The array names the page by object number, so a direct dictionary is refused like an absent
  // page. The check also protects the page height read below.
  if (!dict || dict->IsDirect()) return nullptr;
  // The rectangle's top counts from the page's top edge; PDF counts up from
  // the bottom.
  const double top = page->GetPageHeight() - destination.Top;
  auto array = std::make_unique<TgtPDArray>(doc.GetBaseDoc());
  array->Add(std::make_unique<TgtPDIndirectRef>(dict->ObjNumber(), dict->GenNumber()));
  switch (destination.DestinationType) {
    case TgtDestinationType::dtFitH:
    case TgtDestinationType::dtFitBH:
      array->Add(std::make_unique<TgtPDName>(
          destination.DestinationType == TgtDestinationType::dtFitH ? "FitH" : "FitBH"));
      // On a page 842 points high, a Top of 100 gives 742, and the default of -1 gives 843.
      array->Add(std::make_unique<TgtPDReal>(top));
      break;
    case TgtDestinationType::dtXYZ:
      array->Add(std::make_unique<TgtPDName>("XYZ"));
      // Null for left and for zoom tells the viewer to keep its current values.
      array->Add(std::make_unique<TgtPDNull>());
      array->Add(std::make_unique<TgtPDReal>(top));
      array->Add(std::make_unique<TgtPDNull>());
      break;
    case TgtDestinationType::dtFitB:
      array->Add(std::make_unique<TgtPDName>("FitB"));
      break;
    default:
      // dtFitV and dtFitR end up here with dtFit: they need coordinates that TgtPDFDestination
      // does not carry.
      array->Add(std::make_unique<TgtPDName>("Fit"));
      break;
  }
  return array;
}

std::optional<TgtPDFOutline> TgtPDFOutline::GetChild() const {
  const auto first = FItem.GetFirst();
  if (!first) return std::nullopt;
  return TgtPDFOutline(*first);
}

std::optional<TgtPDFOutline> TgtPDFOutline::GetNext() const {
  const auto next = FItem.GetNext();
  if (!next) return std::nullopt;
  return TgtPDFOutline(*next);
}

std::string TgtPDFOutline::GetTitle() const {
  const std::string bytes = FItem.GetTitleBytes();
  // The size is tested first so that a shorter title is not indexed past its end.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
      static_cast<unsigned char>(bytes[1]) == 0xFF) {
    return Utf16ToUtf8(Utf16BigEndian(bytes.substr(2)));
  }
  return Latin1ToUtf8(bytes);
}

std::optional<TgtPDFDestination> TgtPDFOutline::GetDestination() const {
  const int page = FItem.GetDestPageNumber();
  if (page < 1) return std::nullopt;
  // Only the page comes from the item; the view keeps the struct's defaults, dtFitH with Top at
  // -1.
  TgtPDFDestination destination;
  destination.PageNo = page;
  return destination;
}

TgtPDFOutline TgtPDFOutline::AddChild(const std::string& title,
                                      const TgtPDFDestination& destination,
                                      const TgtBookmarkAttribute& attribute) {
  TgtPDDocument* doc = FItem.GetDocument();
  auto target = doc ? MakeDestinationArray(*doc, destination) : nullptr;
  return TgtPDFOutline(
      FItem.AddChild(OutlineTitle(title), OutlineLookOf(attribute), "Dest", std::move(target)));
}

TgtPDFOutline TgtPDFOutline::AddChild(const std::string& title, const TgtPDFAction& action,
                                      const TgtBookmarkAttribute& attribute) {
  TgtPDDocument* doc = FItem.GetDocument();
  std::unique_ptr<TgtPDBaseObject> target;
  // A null result is passed on as it is, and the item is still added. The key is A here, where a
  // destination uses Dest.
  if (doc) target = action.MakeDictionary(*doc);
  return TgtPDFOutline(
      FItem.AddChild(OutlineTitle(title), OutlineLookOf(attribute), "A", std::move(target)));
}

}  // namespace rotulix::pdf
