#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

class TgtPDArray;
class TgtPDDictionary;
class TgtPDStream;

// Copies objects of one document into another, for putting a page of a
// source document into a target document. Every indirect object reached
// becomes a new indirect object of the target (next free number,
// generation 0, registered in the target's collection); direct objects
// become new direct objects; references inside the copies point to the
// copies.
//
// One importer serves one import (a page, or a range of pages of one
// source): it remembers every source object it has copied, so an object
// reached twice (shared by two annotations or two pages, or a reference
// cycle such as two GoTo actions pointing at each other) is copied once and
// the second path refers to that copy. The walk keeps its
// own stack on the heap, so a chain of any length cannot overflow the
// C++ stack.
//
// What is left out on the way:
//  - the keys "Dest" and "DPart" of every dictionary, and "D" and "SD" of
//    GoTo actions (destinations name pages of the source: copied, they
//    would bring pages along that the target does not list); each dropped
//    "Dest" and GoTo "D" is noted in LeftOutDestinations;
//  - "Parent" and "P" of every dictionary, and "B" of a page (links into
//    the source's page tree, article threads and form hierarchy). These are
//    also removed from the source dictionaries once the walk is over;
//  - "Pages" dictionaries, empty dictionaries, references that cannot be
//    resolved, and objects that are no data (commands, errors);
//  - array elements and dictionary entries whose copy is nothing.
//
// A page dictionary that has no "Resources" of its own receives those it
// inherits (from SetInheritedResources, else from the nearest "Parent" that
// has some), so the copy draws with the same fonts and images.
//
// Stream data is not copied: a copied stream reads the same byte stream as
// the source stream. The source document must therefore stay loaded until
// the target has been saved.
class TgtPDPageImport {
 public:
  // sourceDoc resolves the references met in source objects.
  TgtPDPageImport(TgtPDBaseDoc* targetDoc, TgtPDBaseDoc* sourceDoc);
  ~TgtPDPageImport();
  TgtPDPageImport(const TgtPDPageImport&) = delete;
  TgtPDPageImport& operator=(const TgtPDPageImport&) = delete;

  // The copy of source: a reference to the new indirect object when source
  // is indirect (or a stream), else the new direct object; nullptr when
  // nothing is copied. The removals from source dictionaries happen before
  // this returns.
  std::unique_ptr<TgtPDBaseObject> Duplicate(TgtPDBaseObject* source);

  // The resources that pageDict (a source page without a usable "Resources"
  // of its own) inherits through its page tree; its copy receives them.
  void SetInheritedResources(const TgtPDDictionary* pageDict, TgtPDBaseObject* resources);

  // The number of the copy of source (an indirect source object) made so
  // far; 0 when none was made.
  std::uint32_t CopyNumberOf(const TgtPDBaseObject& source) const;

  // A dictionary copied without its destination: source still has it
  // under key ("Dest", or "D" of a GoTo action), copy lacks it.
  struct TgtLeftOutDestination {
    const TgtPDDictionary* source = nullptr;
    TgtPDDictionary* copy = nullptr;
    std::string key;
  };
  const std::vector<TgtLeftOutDestination>& LeftOutDestinations() const {
    return FLeftOutDestinations;
  }

  // Inherited "Parent" chains longer than this are not followed.
  static constexpr int kMaxParentWalk = 64;

 private:
  // Where a finished copy goes.
  struct TgtSlot {
    TgtPDArray* array = nullptr;
    TgtPDDictionary* dict = nullptr;
    std::string key;
    std::unique_ptr<TgtPDBaseObject>* result = nullptr;
  };
  // A container whose elements are still being copied.
  struct TgtFrame {
    std::vector<std::pair<std::string, TgtPDBaseObject*>> entries;  // source values as stored
    std::size_t next = 0;
    TgtPDArray* array = nullptr;      // the copy being filled
    TgtPDDictionary* dict = nullptr;  // (or its dictionary)
    // For a stream: finished once its dictionary is.
    TgtPDStream* sourceStream = nullptr;
    std::shared_ptr<TgtPDDictionary> streamDict;
    TgtSlot slot;
  };
  // The copy made of one indirect source object. A stream's number is taken
  // when its dictionary is done, or earlier when a cycle needs it.
  struct TgtCopied {
    std::uint32_t number = 0;  // 0: nothing (or a stream without number yet)
    bool nothing = false;
  };

  TgtPDBaseObject* Resolve(TgtPDBaseObject* raw);
  void Copy(TgtPDBaseObject* source, TgtSlot slot);
  void CopyDictionary(TgtPDDictionary* source, TgtSlot slot);
  void CopyStream(TgtPDStream* source, TgtSlot slot);
  void FinishStream(TgtFrame& frame);
  void NoteLeftOutDestination(const TgtPDDictionary& source, TgtPDDictionary& copy);
  std::vector<std::pair<std::string, TgtPDBaseObject*>> EntriesToCopy(TgtPDDictionary& source);
  TgtPDBaseObject* InheritedResourcesOf(const TgtPDDictionary& pageDict);
  std::uint32_t Register(std::unique_ptr<TgtPDBaseObject> copy);
  static void Deliver(TgtSlot& slot, std::unique_ptr<TgtPDBaseObject> copy);
  void DeliverRef(TgtSlot& slot, std::uint32_t number);

  TgtPDBaseDoc* FTarget;
  TgtPDBaseDoc* FSource;
  std::unordered_map<std::uint32_t, TgtCopied> FCopied;  // by source object number
  std::unordered_map<const TgtPDDictionary*, TgtPDBaseObject*> FInheritedResources;
  std::vector<TgtFrame> FStack;
  // Source dictionaries that lose "Parent", "P" (and "B") after the walk.
  std::vector<TgtPDDictionary*> FStripped;
  std::vector<TgtLeftOutDestination> FLeftOutDestinations;
};

}  // namespace rotulix::pdf
