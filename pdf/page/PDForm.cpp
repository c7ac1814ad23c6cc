/*
 * Reads the resources, bounding box and matrix of a form from its dictionary. The resource wrapper
 * is created once and kept, while the number arrays are read anew on each call through one shared
 * helper.
 */
#include "pdf/page/PDForm.h"

#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/page/PDResource.h"

namespace rotulix::pdf {

namespace {

// All or nothing: three numbers where four are expected, or a name among them, give an empty
// vector, so callers need only test for empty.
std::vector<double> Numbers(const TgtPDDictionary* dict, std::string_view key, std::size_t count) {
  const auto* array = dict ? dict->LookUpAs<TgtPDArray>(key) : nullptr;
  if (!array || array->GetLength() != count) return {};
  std::vector<double> numbers;
  for (std::size_t i = 0; i < count; ++i) {
    const TgtPDBaseObject* value = array->Get(i);
    if (!value || !value->IsNumber()) return {};
    numbers.push_back(value->GetNumber());
  }
  return numbers;
}

}  // namespace

TgtPDForm::TgtPDForm(TgtPDBaseObject* xobject, TgtPDBaseDoc* parentDoc,
                     TgtPDElement* resourceObject, std::string tagName)
    : TgtPDXObject(xobject, parentDoc, resourceObject, std::move(tagName), xtForm) {}

TgtPDForm::~TgtPDForm() = default;

bool TgtPDForm::HasOwnResources() const {
  const TgtPDDictionary* dict = GetDict();
  return dict && dict->LookUpAs<TgtPDDictionary>("Resources") != nullptr;
}

TgtPDResource* TgtPDForm::GetResources() {
  // Only a wrapper that was made is kept. While the form has no dictionary of its own the lookup
  // is repeated, and one found later takes precedence over the given resources.
  if (!FOwnResources) {
    if (TgtPDDictionary* dict = GetDict()) {
      if (auto* own = dict->LookUpAs<TgtPDDictionary>("Resources")) {
        FOwnResources = std::make_unique<TgtPDResource>(own, FParentDoc, this);
      }
    }
  }
  return FOwnResources ? FOwnResources.get() : FGivenResources;
}

std::vector<double> TgtPDForm::GetBBox() const {
  return Numbers(GetDict(), "BBox", 4);
}

std::vector<double> TgtPDForm::GetMatrix() const {
  std::vector<double> matrix = Numbers(GetDict(), "Matrix", 6);
  if (matrix.empty()) matrix = {1, 0, 0, 1, 0, 0};
  return matrix;
}

}  // namespace rotulix::pdf
