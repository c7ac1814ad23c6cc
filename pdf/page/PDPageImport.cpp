#include "pdf/page/PDPageImport.h"

#include <exception>
#include <string_view>
#include <unordered_set>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDStream.h"

namespace rotulix::pdf {

namespace {

bool IsGoToAction(const TgtPDDictionary& dict) {
  return dict.LookUpName("S") == "GoTo";
}

// Destinations name pages of the source; they are dropped rather than
// copied with the pages they name (LeftOutDestinations tells where).
bool IsDroppedKey(std::string_view key, bool isGoTo) {
  return key == "Dest" || key == "DPart" || (isGoTo && (key == "D" || key == "SD"));
}

// Links into the source's page tree, form hierarchy and article threads.
bool IsStrippedKey(std::string_view key, bool isPage) {
  return key == "Parent" || key == "P" || (isPage && key == "B");
}

bool IsScalar(const TgtPDBaseObject& object) {
  return object.IsBoolean() || object.IsInteger() || object.IsReal() || object.IsString() ||
         object.IsName() || object.IsNull();
}

}  // namespace

TgtPDPageImport::TgtPDPageImport(TgtPDBaseDoc* targetDoc, TgtPDBaseDoc* sourceDoc)
    : FTarget(targetDoc), FSource(sourceDoc) {}

TgtPDPageImport::~TgtPDPageImport() = default;

void TgtPDPageImport::SetInheritedResources(const TgtPDDictionary* pageDict,
                                            TgtPDBaseObject* resources) {
  if (pageDict && resources) FInheritedResources[pageDict] = resources;
}

std::unique_ptr<TgtPDBaseObject> TgtPDPageImport::Duplicate(TgtPDBaseObject* source) {
  std::unique_ptr<TgtPDBaseObject> result;
  if (!FTarget) return result;
  TgtSlot top;
  top.result = &result;
  if (TgtPDBaseObject* resolved = Resolve(source)) Copy(resolved, top);

  while (!FStack.empty()) {
    const std::size_t at = FStack.size() - 1;
    if (FStack[at].next < FStack[at].entries.size()) {
      // Copy may push frames, which moves the stack: take what is needed first.
      auto [key, raw] = FStack[at].entries[FStack[at].next++];
      TgtSlot slot;
      slot.array = FStack[at].array;
      slot.dict = FStack[at].dict;
      slot.key = std::move(key);
      if (TgtPDBaseObject* resolved = Resolve(raw)) Copy(resolved, slot);
    } else {
      TgtFrame done = std::move(FStack[at]);
      FStack.pop_back();
      if (done.sourceStream) FinishStream(done);
    }
  }

  for (TgtPDDictionary* dict : FStripped) {
    const bool isPage = dict->IsDict("Page");
    dict->Remove("Parent");
    dict->Remove("P");
    if (isPage) dict->Remove("B");
  }
  FStripped.clear();
  return result;
}

TgtPDBaseObject* TgtPDPageImport::Resolve(TgtPDBaseObject* raw) {
  if (!raw || !raw->IsIndirectRef()) return raw;
  if (!FSource) return nullptr;
  try {
    return FSource->GetObject(raw->ObjNumber());
  } catch (const std::exception&) {
    return nullptr;  // damaged object: left out of the copy
  }
}

std::uint32_t TgtPDPageImport::Register(std::unique_ptr<TgtPDBaseObject> copy) {
  copy->SetIsChanged(true);
  copy->SetIsWritten(false);
  const std::uint32_t number = copy->ObjNumber();
  FTarget->AddToCollection(std::move(copy));
  return number;
}

void TgtPDPageImport::Deliver(TgtSlot& slot, std::unique_ptr<TgtPDBaseObject> copy) {
  if (!copy) return;
  if (slot.array) {
    slot.array->Add(std::move(copy));
  } else if (slot.dict) {
    slot.dict->Add(slot.key, std::move(copy));
  } else if (slot.result) {
    *slot.result = std::move(copy);
  }
}

void TgtPDPageImport::DeliverRef(TgtSlot& slot, std::uint32_t number) {
  Deliver(slot, std::make_unique<TgtPDIndirectRef>(number, 0));
}

// Copies one resolved source object into slot. Containers are created and
// delivered at once (an indirect one numbered first), and their elements are
// left on the stack, so a container takes its number before its elements.
void TgtPDPageImport::Copy(TgtPDBaseObject* source, TgtSlot slot) {
  const bool indirect = !source->IsDirect();
  if (indirect) {
    const auto found = FCopied.find(source->ObjNumber());
    if (found != FCopied.end()) {
      TgtCopied& copied = found->second;
      if (copied.nothing) return;
      // A stream still busy with its dictionary: a cycle back to it takes
      // its number now.
      if (copied.number == 0) copied.number = FTarget->NewObjectNumber();
      DeliverRef(slot, copied.number);
      return;
    }
  }

  if (IsScalar(*source)) {
    auto copy = source->Clone();
    if (!indirect) {
      Deliver(slot, std::move(copy));
      return;
    }
    copy->SetObjNumber(FTarget->NewObjectNumber());
    copy->SetGenNumber(0);
    const std::uint32_t number = Register(std::move(copy));
    FCopied[source->ObjNumber()] = {number, false};
    DeliverRef(slot, number);
  } else if (auto* array = As<TgtPDArray>(source)) {
    TgtFrame frame;
    frame.entries.reserve(array->GetLength());
    for (std::size_t i = 0; i < array->GetLength(); ++i) {
      frame.entries.emplace_back(std::string(), array->GetRefObj(i));
    }
    if (indirect) {
      auto copy = std::make_unique<TgtPDArray>(FTarget, FTarget->NewObjectNumber(), 0);
      frame.array = copy.get();
      const std::uint32_t number = Register(std::move(copy));
      FCopied[source->ObjNumber()] = {number, false};
      DeliverRef(slot, number);
    } else {
      auto copy = std::make_unique<TgtPDArray>(FTarget);
      frame.array = copy.get();
      Deliver(slot, std::move(copy));
    }
    FStack.push_back(std::move(frame));
  } else if (auto* dict = As<TgtPDDictionary>(source)) {
    CopyDictionary(dict, std::move(slot));
  } else if (auto* stream = As<TgtPDStream>(source)) {
    CopyStream(stream, std::move(slot));
  } else if (indirect) {
    // References to references, commands, errors: no data to copy.
    FCopied[source->ObjNumber()] = {0, true};
  }
}

// The entries of a source dictionary that go into its copy, as stored, in
// the source's order. Remembers the dictionary for the removal of its links.
std::vector<std::pair<std::string, TgtPDBaseObject*>> TgtPDPageImport::EntriesToCopy(
    TgtPDDictionary& source) {
  const bool isPage = source.IsDict("Page");
  const bool isGoTo = IsGoToAction(source);
  TgtPDBaseObject* inherited = nullptr;
  if (isPage && !source.LookUpAs<TgtPDDictionary>("Resources")) {
    inherited = InheritedResourcesOf(source);
  }
  std::vector<std::pair<std::string, TgtPDBaseObject*>> entries;
  entries.reserve(source.GetLength() + 1);
  bool strips = false;
  for (std::size_t i = 0; i < source.GetLength(); ++i) {
    const std::string* key = source.GetKey(i);
    if (!key || IsDroppedKey(*key, isGoTo)) continue;
    if (IsStrippedKey(*key, isPage)) {
      strips = true;
      continue;
    }
    // An own entry that is no dictionary gives way to the inherited one.
    if (inherited && *key == "Resources") continue;
    entries.emplace_back(*key, source.GetValueRefObj(i));
  }
  if (inherited) entries.emplace_back("Resources", inherited);
  if (strips) FStripped.push_back(&source);
  return entries;
}

// The resources a page inherits: those the page tree told us of, else the
// "Resources" dictionary of the nearest ancestor along "Parent".
TgtPDBaseObject* TgtPDPageImport::InheritedResourcesOf(const TgtPDDictionary& pageDict) {
  if (const auto found = FInheritedResources.find(&pageDict); found != FInheritedResources.end()) {
    return found->second;
  }
  std::unordered_set<const TgtPDDictionary*> seen{&pageDict};
  const TgtPDDictionary* node = &pageDict;
  for (int step = 0; step < kMaxParentWalk; ++step) {
    const auto* parent = As<TgtPDDictionary>(Resolve(node->LookupRefObj("Parent")));
    if (!parent || !seen.insert(parent).second) return nullptr;
    if (auto* resources = As<TgtPDDictionary>(Resolve(parent->LookupRefObj("Resources")))) {
      return resources;
    }
    node = parent;
  }
  return nullptr;
}

void TgtPDPageImport::CopyDictionary(TgtPDDictionary* source, TgtSlot slot) {
  const bool indirect = !source->IsDirect();
  // The source's tree nodes stay behind: the target has its own tree.
  if (source->IsDict("Pages") || source->GetLength() == 0) {
    if (indirect) FCopied[source->ObjNumber()] = {0, true};
    return;
  }
  TgtFrame frame;
  frame.entries = EntriesToCopy(*source);
  if (indirect) {
    auto copy = std::make_unique<TgtPDDictionary>(FTarget, FTarget->NewObjectNumber(), 0);
    frame.dict = copy.get();
    const std::uint32_t number = Register(std::move(copy));
    FCopied[source->ObjNumber()] = {number, false};
    DeliverRef(slot, number);
  } else {
    auto copy = std::make_unique<TgtPDDictionary>(FTarget);
    frame.dict = copy.get();
    Deliver(slot, std::move(copy));
  }
  NoteLeftOutDestination(*source, *frame.dict);
  FStack.push_back(std::move(frame));
}

void TgtPDPageImport::NoteLeftOutDestination(const TgtPDDictionary& source, TgtPDDictionary& copy) {
  if (source.LookupRefObj("Dest")) FLeftOutDestinations.push_back({&source, &copy, "Dest"});
  if (IsGoToAction(source) && source.LookupRefObj("D")) {
    FLeftOutDestinations.push_back({&source, &copy, "D"});
  }
}

std::uint32_t TgtPDPageImport::CopyNumberOf(const TgtPDBaseObject& source) const {
  if (source.IsDirect()) return 0;
  const auto found = FCopied.find(source.ObjNumber());
  return found == FCopied.end() || found->second.nothing ? 0 : found->second.number;
}

void TgtPDPageImport::CopyStream(TgtPDStream* source, TgtSlot slot) {
  if (!source->IsDirect()) FCopied[source->ObjNumber()] = {0, false};
  TgtFrame frame;
  frame.streamDict = std::make_shared<TgtPDDictionary>(FTarget);
  frame.dict = frame.streamDict.get();
  if (TgtPDDictionary* dict = source->GetDict()) frame.entries = EntriesToCopy(*dict);
  frame.sourceStream = source;
  frame.slot = std::move(slot);
  FStack.push_back(std::move(frame));
}

// The stream's dictionary is complete: the copy takes its number now and
// shares the source's byte stream (and its decrypted raw data), so the
// writer reads the same bytes through either object, and copies them as
// stored while nobody changes the copy's data or filter entries.
void TgtPDPageImport::FinishStream(TgtFrame& frame) {
  TgtPDStream* source = frame.sourceStream;
  std::uint32_t number = 0;
  if (!source->IsDirect()) number = FCopied[source->ObjNumber()].number;
  if (number == 0) number = FTarget->NewObjectNumber();
  if (!source->IsDirect()) FCopied[source->ObjNumber()].number = number;

  std::unique_ptr<TgtPDBaseObject> clone = source->Clone();
  auto* copy = As<TgtPDStream>(clone.get());
  if (!copy) return;
  copy->SetDict(std::move(frame.streamDict));
  copy->KeepStoredDataOf(*source);
  copy->SetParentDoc(FTarget);
  copy->SetObjNumber(number);
  copy->SetGenNumber(0);
  Register(std::move(clone));
  DeliverRef(frame.slot, number);
}

}  // namespace rotulix::pdf
