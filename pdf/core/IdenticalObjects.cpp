/*
 * Looks up already written object bodies by their bytes, and tells which objects must not be
 * merged that way.
 */
#include "pdf/core/IdenticalObjects.h"

#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDStream.h"

namespace rotulix::pdf {

std::optional<std::uint32_t> TgtPDIdenticalObjects::Find(std::string_view body) const {
  // The transparent hash lets the view be looked up without building a string.
  const auto found = FBodies.find(body);
  if (found == FBodies.end()) return std::nullopt;
  return found->second;
}

void TgtPDIdenticalObjects::Remember(std::string_view body, std::uint32_t number) {
  // A body that does not fit is skipped, but a smaller one may still fit later.
  if (FHeld + body.size() > FBudget) return;
  // A body already known keeps its first number and is not charged to the budget twice.
  if (FBodies.emplace(std::string(body), number).second) FHeld += body.size();
}

bool KeepsItsIdentity(const TgtPDBaseObject& object) {
  const auto* dict = As<TgtPDDictionary>(&object);
  if (!dict) return false;
  const std::string type = dict->LookUpName("Type");
  if (type == "Catalog" || type == "Pages" || type == "Page" || type == "Annot" ||
      type == "Outlines") {
    return true;
  }
  // Annotations without a type, form fields, outline items.
  return (dict->LookupRefObj("Subtype") && dict->LookupRefObj("Rect")) ||
         dict->LookupRefObj("FT") || dict->LookupRefObj("Kids") ||
         (dict->LookupRefObj("Title") && dict->LookupRefObj("Parent"));
}

}  // namespace rotulix::pdf
