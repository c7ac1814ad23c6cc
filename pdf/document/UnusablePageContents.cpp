/*
 * Finds pages whose content entry exists but cannot be drawn, and adds a warning for each to the
 * base document. No state is kept here, so a second call goes through the pages and warns again.
 */
#include "pdf/document/UnusablePageContents.h"

#include <string>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDWarning.h"
#include "pdf/document/PDDocument.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

namespace {

bool IsUsable(const TgtPDBaseObject* contents) {
  if (!contents) return false;
  if (contents->IsStream()) return true;
  const auto* array = As<TgtPDArray>(contents);
  if (!array) return false;
  // One missing or non-stream element spoils the whole array, while an empty array passes.
  for (std::size_t i = 0; i < array->GetLength(); ++i) {
    const TgtPDBaseObject* element = array->Get(i);
    if (!element || !element->IsStream()) return false;
  }
  return true;
}

}  // namespace

std::vector<int> PagesWithUnusableContents(TgtPDDocument& document) {
  std::vector<int> pages;
  const int count = document.GetPageCount();
  for (int number = 1; number <= count; ++number) {
    TgtPDPage* page = document.GetPage(number);
    const TgtPDDictionary* dict = page ? page->GetPageDict() : nullptr;
    // The first lookup only asks whether the entry is there, the second judges what it leads to. A
    // reference to nothing is therefore reported, and an absent entry is not.
    if (!dict || !dict->LookupRefObj("Contents")) continue;
    if (IsUsable(dict->LookUp("Contents"))) continue;
    pages.push_back(number);
    if (TgtPDBaseDoc* base = document.GetBaseDoc()) {
      base->Warn({TgtPDWarning::Kind::kPageContentUnusable, dict->ObjNumber(), -1,
                  "page " + std::to_string(number) +
                      " has Contents that are neither a stream nor an array of streams; it "
                      "shows blank"});
    }
  }
  return pages;
}

}  // namespace rotulix::pdf
