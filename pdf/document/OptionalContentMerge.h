#pragma once

namespace rotulix::pdf {

class TgtPDBaseDoc;
class TgtPDDictionary;
class TgtPDPageImport;

// Carries the optional-content groups of a source document into the
// target's catalog after pages were imported with import: each group of the
// source's "OCProperties" joins the target's "OCGs" (as the copy the pages
// refer to) and keeps the state the source's default configuration gives it,
// so a layer that was hidden stays hidden on the imported pages. Nothing
// when the source has no optional content.
void MergeOptionalContent(TgtPDBaseDoc& targetDoc, TgtPDDictionary& targetCatalog,
                          const TgtPDDictionary& sourceCatalog, TgtPDPageImport& import);

}  // namespace rotulix::pdf
