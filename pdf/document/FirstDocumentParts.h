#pragma once

namespace rotulix::pdf {

class TgtPDDocument;

// The links of doc's pages that go through named destinations (a "Dest" or
// a GoTo action's "D" that is a name, a string or a dictionary) become
// explicit destinations of the same pages, so they keep their pages when
// the named destinations are replaced.
void MakeLinkDestinationsExplicit(TgtPDDocument& doc);

// After the pages of first (1 to pages) became target's pages 1 to pages:
// target's named destinations and the page it opens at become first's, and
// its outline too when outline is set, pointing at those pages (see TgtDestinationCopies and
// ReplaceOutline), as if target had been first with the other pages added.
void KeepFirstDocumentParts(TgtPDDocument& target, TgtPDDocument& first, int pages, bool outline);

}  // namespace rotulix::pdf
