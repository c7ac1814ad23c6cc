/*
 * Builds the dictionary for a go-to action: S names the kind, and D holds an array of a page
 * reference and Fit.
 */
#include "pdf/facade/PDFAction.h"

#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDName.h"
#include "pdf/document/PDDocument.h"

namespace rotulix::pdf {

std::unique_ptr<TgtPDDictionary> TgtPDFGoToAction::MakeDictionary(TgtPDDocument& doc) const {
  const TgtPDDictionary* page = doc.GetPageBaseObject(FPageNo);
  // The reference below needs an object number, which a direct dictionary does not have, so such a
  // page is refused too.
  if (!page || page->IsDirect()) return nullptr;
  auto dest = std::make_unique<TgtPDArray>(doc.GetBaseDoc());
  dest->Add(std::make_unique<TgtPDIndirectRef>(page->ObjNumber(), page->GenNumber()));
  dest->Add(std::make_unique<TgtPDName>("Fit"));
  auto action = std::make_unique<TgtPDDictionary>(doc.GetBaseDoc());
  action->Add("S", std::make_unique<TgtPDName>("GoTo"));
  action->Add("D", std::move(dest));
  return action;
}

}  // namespace rotulix::pdf
