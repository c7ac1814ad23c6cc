#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pdf/core/PDElement.h"
#include "pdf/page/PDResourceType.h"

namespace rotulix::pdf {

class TgtPDColorSpace;
class TgtPDDictionary;
class TgtPDFont;
class TgtPDGState;
class TgtPDXObject;

// A view over one resource dictionary (the "Resources" entry of a page or of
// a node of the page tree). Pages that inherit their resources share the
// wrapper of the node that holds the dictionary.
//
// Each kind's list is built from its sub-dictionary on first lookup, one
// wrapper per entry in the sub-dictionary's order, and extended as
// resources are added.
class TgtPDResource : public TgtPDElement {
 public:
  TgtPDResource(TgtPDDictionary* resourceDict, TgtPDBaseDoc* parentDoc,
                TgtPDElement* parentElement);
  ~TgtPDResource() override;

  TgtPDDictionary* GetResourceDict() const;
  // The sub-dictionary of a kind ("Font", "XObject", ...), or nullptr.
  TgtPDDictionary* GetSubDictionary(TgtPDResourceType type) const;

  TgtPDFont* LookUpFont(const std::string& name);
  TgtPDFont* GetFont(std::size_t index);
  std::size_t GetFontCount();
  // The first font whose base font name (not its resource tag) is
  // postScriptName; nullptr when there is none.
  TgtPDFont* GetFontByName(const std::string& postScriptName);
  void AddFont(std::unique_ptr<TgtPDFont> font);

  TgtPDGState* LookUpGState(const std::string& name);
  TgtPDGState* GetGState(std::size_t index);
  std::size_t GetGStateCount();
  void AddExtGState(std::unique_ptr<TgtPDGState> state);

  TgtPDColorSpace* LookUpColorSpace(const std::string& name);
  TgtPDColorSpace* GetColorSpace(std::size_t index);
  std::size_t GetColorSpaceCount();
  void AddColorSpace(std::unique_ptr<TgtPDColorSpace> colorSpace);

  TgtPDXObject* LookUpXObject(const std::string& name);
  TgtPDXObject* GetXObject(std::size_t index);
  std::size_t GetXObjectCount();
  // Appends xobject unless that same object is listed; returns its position.
  std::size_t AddXObject(std::unique_ptr<TgtPDXObject> xobject);

  // A new name of a kind: its prefix and a random decimal suffix, drawn
  // again while the kind's sub-dictionary already has that name.
  std::string GetResourceName(TgtPDResourceType type) const;

  // Registers name = a reference to object (an indirect object) in the
  // kind's sub-dictionary, creating the sub-dictionary when missing, and
  // adds the wrapper to the kind's list when the list has been built.
  // Kinds other than graphics states, colour spaces, XObjects and fonts are
  // ignored.
  void AddEntry(TgtPDResourceType type, const std::string& name, TgtPDBaseObject* object);

  // Before a save: the lists that mirror changeable objects are dropped and
  // rebuilt on the next lookup.
  void Update() override;

 private:
  void BuildFonts();
  void BuildGStates();
  void BuildColorSpaces();
  void BuildXObjects();

  std::optional<std::vector<std::unique_ptr<TgtPDFont>>> FFontList;
  std::optional<std::vector<std::unique_ptr<TgtPDGState>>> FGStateList;
  std::optional<std::vector<std::unique_ptr<TgtPDColorSpace>>> FColorSpaceList;
  std::optional<std::vector<std::unique_ptr<TgtPDXObject>>> FXObjectList;
};

}  // namespace rotulix::pdf
