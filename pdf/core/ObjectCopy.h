#pragma once

#include <memory>
#include <vector>

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

class TgtPDIndirectRef;

// The target of a reference through doc, the object itself when it is not a
// reference, or nullptr when a reference cannot be resolved. A reference
// with no document to resolve it through is returned as it is.
TgtPDBaseObject* ResolveReference(TgtPDBaseObject* object, TgtPDBaseDoc* doc);

// Appends object when it is a reference, and every reference inside it when
// it is a direct array or dictionary (recursively).
void CollectIndirectRefs(TgtPDBaseObject* object, std::vector<TgtPDIndirectRef*>& refs);

// A fresh object of the same kind with the value copied in (the copy used by
// Assign): nulls become new nulls, references stay references, containers
// are copied element by element, and a stream gets the source's undecoded
// data with a copy of its dictionary.
std::unique_ptr<TgtPDBaseObject> CopyObject(const TgtPDBaseObject& source,
                                            TgtPDBaseDoc* parentDoc);

}  // namespace rotulix::pdf
