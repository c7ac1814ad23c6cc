#include "pdf/page/PDResource.h"

#include "pdf/core/PDDictionary.h"

namespace rotulix::pdf {

TgtPDResource::TgtPDResource(TgtPDDictionary* resourceDict, TgtPDBaseDoc* parentDoc,
                             TgtPDElement* parentElement)
    : TgtPDElement(resourceDict, parentDoc, parentElement) {}

TgtPDDictionary* TgtPDResource::GetResourceDict() const { return As<TgtPDDictionary>(FBaseObject); }

}  // namespace rotulix::pdf
