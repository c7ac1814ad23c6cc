#pragma once

#include <optional>
#include <string>

#include "pdf/document/PDBookmark.h"
#include "pdf/facade/BookmarkAttribute.h"
#include "pdf/facade/PDFAction.h"
#include "pdf/facade/PDFDestination.h"

namespace rotulix::pdf {

// The outline (bookmarks) of a facade's document as the application sees
// it: the root, or one item, with texts in UTF-8 and pages by number. A
// light view over the document's outline dictionaries; it owns nothing and
// is valid while the document is loaded.
class TgtPDFOutline {
 public:
  explicit TgtPDFOutline(TgtPDBookmark item) : FItem(item) {}

  std::optional<TgtPDFOutline> GetChild() const;
  std::optional<TgtPDFOutline> GetNext() const;
  // The title as UTF-8 (from PDFDocEncoding, or from UTF-16BE after a
  // byte-order mark).
  std::string GetTitle() const;
  // Where the item leads in its own document; nullopt when it names no
  // page of it.
  std::optional<TgtPDFDestination> GetDestination() const;

  // Appends an item as the last child, leading to destination (a page of
  // this document) or running action. A destination whose page the
  // document lacks gives an item without target.
  TgtPDFOutline AddChild(const std::string& title, const TgtPDFDestination& destination,
                         const TgtBookmarkAttribute& attribute);
  TgtPDFOutline AddChild(const std::string& title, const TgtPDFAction& action,
                         const TgtBookmarkAttribute& attribute);

  const TgtPDBookmark& GetItem() const { return FItem; }

 private:
  TgtPDBookmark FItem;
};

// The look of an outline item in the form its dictionary stores.
TgtPDOutlineLook OutlineLookOf(const TgtBookmarkAttribute& attribute);

// The explicit destination array for destination in doc, or nullptr when
// doc has no such page.
std::unique_ptr<TgtPDBaseObject> MakeDestinationArray(TgtPDDocument& doc,
                                                      const TgtPDFDestination& destination);

// A title as a PDF string: plain ASCII as it is, other text as UTF-16BE
// with a byte-order mark, so that accented names survive.
std::unique_ptr<TgtPDString> OutlineTitle(const std::string& utf8);

}  // namespace rotulix::pdf
