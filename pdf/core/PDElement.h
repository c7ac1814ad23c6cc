#pragma once

namespace rotulix::pdf {

class TgtPDBaseObject;
class TgtPDBaseDoc;

// Base of the page-model wrappers: a view over one PDF object of a document.
class TgtPDElement {
 public:
  TgtPDElement(TgtPDBaseObject* baseObject, TgtPDBaseDoc* parentDoc,
               TgtPDElement* parentElement = nullptr)
      : FBaseObject(baseObject), FParentDoc(parentDoc), FParentElement(parentElement) {}
  virtual ~TgtPDElement() = default;

  // Pushes the wrapper's state into its base object before a save.
  virtual void Update() {}

  TgtPDBaseObject* GetBaseObject() const { return FBaseObject; }
  TgtPDBaseDoc* GetParentDoc() const { return FParentDoc; }
  TgtPDElement* GetParentElement() const { return FParentElement; }
  bool IsChanged() const { return FIsChanged; }
  void SetIsChanged(bool value) { FIsChanged = value; }

 protected:
  TgtPDBaseObject* FBaseObject;  // belongs to the document
  TgtPDBaseDoc* FParentDoc;
  TgtPDElement* FParentElement;
  bool FIsChanged = false;
};

}  // namespace rotulix::pdf
