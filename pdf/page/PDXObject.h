#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pdf/core/PDElement.h"

namespace rotulix::pdf {

class TgtPDDictionary;

enum TgtXObjectType { xtImage = 0, xtForm = 1, xtPostScript = 2 };

// One entry of an "XObject" resource dictionary: the object under its
// resource name (the tag). The base object is the XObject's stream (or,
// for an inline image, its dictionary); it belongs to the document.
class TgtPDXObject : public TgtPDElement {
 public:
  TgtPDXObject(TgtPDBaseObject* xobject, TgtPDBaseDoc* parentDoc, TgtPDElement* resourceObject,
               std::string tagName, TgtXObjectType subType);

  // The object for a resource entry, chosen by the "Subtype" of xobject (a
  // stream, a dictionary, or a reference to either): "Image" gives a
  // TgtPDImage, "Form" a TgtPDForm, "PS" a TgtPDPostScript. Without a
  // subtype, an entry of an appearance stream's resources is a form;
  // anything else gives nullptr.
  static std::unique_ptr<TgtPDXObject> MakeXObject(TgtPDBaseDoc* parentDoc,
                                                   TgtPDElement* resourceObject,
                                                   const std::string& tag, TgtPDBaseObject* xobject,
                                                   bool inAppearanceStream = false);

  const std::string& GetTagName() const { return FTagName; }
  TgtXObjectType GetSubType() const { return FSubType; }
  bool IsImage() const { return FSubType == xtImage; }
  bool IsForm() const { return FSubType == xtForm; }
  bool IsPostScript() const { return FSubType == xtPostScript; }
  bool IsName(std::string_view tagName) const { return tagName == FTagName; }

  // The dictionary of the XObject: the stream's, or the object itself.
  TgtPDDictionary* GetDict() const;

 protected:
  std::string FTagName;
  TgtXObjectType FSubType;
};

}  // namespace rotulix::pdf
