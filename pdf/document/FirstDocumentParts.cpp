/*
 * Carries document-wide parts of one document over to another whose first pages are copies of its
 * pages. KeepFirstDocumentParts maps the object numbers of the original pages to those of their
 * copies, and one TgtDestinationCopies built on that map serves the named destinations, the
 * opening page and the outline. MakeLinkDestinationsExplicit belongs before it, while the names
 * that the links use still have their old meaning.
 */
#include "pdf/document/FirstDocumentParts.h"

#include <utility>
#include <vector>

#include "pdf/core/PDDictionary.h"
#include "pdf/document/OutlineCopy.h"
#include "pdf/document/PDDocument.h"
#include "pdf/page/DestinationCopies.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

namespace {

// The page the first file opens at, on its copy: a destination or a GoTo
// action becomes the remapped destination (none when it names no copied
// page). Other actions stay as the target has them.
void OpenWhereFirstOpens(TgtPDDictionary& targetCatalog, const TgtPDDictionary& firstCatalog,
                         TgtDestinationCopies& destinations) {
  TgtPDBaseObject* open = firstCatalog.LookUp("OpenAction");
  // Null for an entry that is not a dictionary, which is then taken as a destination itself.
  const auto* action = As<TgtPDDictionary>(open);
  if (!open) {
    targetCatalog.Remove("OpenAction");
    targetCatalog.SetIsChanged(true);
  } else if (!action || action->LookUpName("S") == "GoTo") {
    destinations.SetDestination(targetCatalog, "OpenAction", open);
  }
}

}  // namespace

void MakeLinkDestinationsExplicit(TgtPDDocument& doc) {
  if (!doc.GetBaseDoc()) return;
  // Each page is paired with itself, so the mending meant for copied pages works on the document
  // in place.
  std::vector<std::pair<TgtPDDictionary*, TgtPDDictionary*>> pages;
  const int count = doc.GetPageCount();
  for (int number = 1; number <= count; ++number) {
    const TgtPDPage* page = doc.GetPage(number);
    if (TgtPDDictionary* dict = page ? page->GetPageDict() : nullptr)
      pages.emplace_back(dict, dict);
  }
  MendCopiedAnnotations(pages, *doc.GetBaseDoc());
}

void KeepFirstDocumentParts(TgtPDDocument& target, TgtPDDocument& first, int pages, bool outline) {
  TgtPDBaseDoc* targetBase = target.GetBaseDoc();
  TgtPDBaseDoc* firstBase = first.GetBaseDoc();
  TgtPDDictionary* targetCatalog = targetBase ? CatalogOf(*targetBase) : nullptr;
  if (!targetCatalog || !firstBase) return;
  TgtPageCopyNumbers copies;
  for (int number = 1; number <= pages; ++number) {
    const TgtPDPage* original = first.GetPage(number);
    const TgtPDPage* copy = target.GetPage(number);
    const TgtPDDictionary* from = original ? original->GetPageDict() : nullptr;
    const TgtPDDictionary* to = copy ? copy->GetPageDict() : nullptr;
    // A page missing on either side stays out of the map and so counts as not copied.
    if (from && to) copies[from->ObjNumber()] = to->ObjNumber();
  }
  TgtPDDictionary* firstCatalog = CatalogOf(*firstBase);
  TgtDestinationCopies destinations(firstCatalog, targetBase, std::move(copies));
  destinations.ReplaceNamedDestinations(*targetCatalog);
  // Without a catalog in first, target keeps its own opening action.
  if (firstCatalog) OpenWhereFirstOpens(*targetCatalog, *firstCatalog, destinations);
  if (outline) ReplaceOutline(target, first, destinations);
}

}  // namespace rotulix::pdf
