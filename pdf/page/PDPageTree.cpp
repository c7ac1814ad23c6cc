#include "pdf/page/PDPageTree.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReader.h"
#include "pdf/core/PDXRef.h"
#include "pdf/page/DestinationCopies.h"
#include "pdf/page/PDInheritedProperty.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDPageImport.h"
#include "pdf/page/PDResource.h"

namespace rotulix::pdf {

namespace {

constexpr const char* kInheritableKeys[] = {"Resources", "MediaBox", "CropBox", "Rotate"};

bool IsPagesNode(const TgtPDDictionary& dict) {
  return dict.IsDict("Pages") || dict.LookupRefObj("Kids") != nullptr;
}

// A leaf of the tree. Besides a proper "Type" of "Page", a dictionary with
// neither "Type" nor "Kids" is taken as a page whose type was lost, as
// other readers do.
bool IsPageLeaf(const TgtPDDictionary& dict) {
  if (dict.IsDict("Page")) return true;
  return !dict.LookupRefObj("Type") && !dict.LookupRefObj("Types") && !dict.LookupRefObj("Kids");
}

// True when the kid's "Parent" refers to node.
bool ParentIs(const TgtPDDictionary& kid, const TgtPDDictionary& node) {
  const TgtPDBaseObject* parent = kid.LookupRefObj("Parent");
  return parent && parent->IsIndirectRef() && parent->ObjNumber() == node.ObjNumber();
}

}  // namespace

// Object numbers already met while reading, so that a kid listed twice, or
// a "Kids" entry that leads back up the tree, is read only once. Numbers
// within the cross-reference table are flagged in a bit array; the rare
// number beyond it (an object made in memory) goes into a set.
struct TgtPDPageTree::TgtVisitedObjects {
  std::vector<bool> flags;
  std::unordered_set<std::uint32_t> beyond;

  // True when number was not met before; marks it met.
  bool Visit(std::uint32_t number) {
    if (number < flags.size()) {
      if (flags[number]) return false;
      flags[number] = true;
      return true;
    }
    return beyond.insert(number).second;
  }
};

TgtPDPageTree::TgtPDPageTree(TgtPDDictionary* rootDict, TgtPDBaseDoc* baseDoc,
                             TgtPDElement* parentElement)
    : TgtPDElement(rootDict, baseDoc, parentElement) {}

TgtPDPageTree::~TgtPDPageTree() = default;

TgtPDDictionary* TgtPDPageTree::GetRootDict() const {
  return As<TgtPDDictionary>(FBaseObject);
}

void TgtPDPageTree::ReadTree() {
  if (FIsRead) return;
  FIsRead = true;
  TgtPDDictionary* root = GetRootDict();
  if (!root) return;
  TgtVisitedObjects visited;
  if (FParentDoc && FParentDoc->GetReader() && FParentDoc->GetReader()->GetXRef()) {
    visited.flags.resize(FParentDoc->GetReader()->GetXRef()->GetSize(), false);
  }
  if (!root->IsDirect()) visited.Visit(root->ObjNumber());
  FInheritedProp = std::make_shared<TgtPDInheritedProperty>(root, FParentDoc, nullptr);
  ReadPageTree(root, FInheritedProp, visited);
}

TgtPDDictionary* TgtPDPageTree::MakeIndirect(TgtPDDictionary* direct) {
  // A new wrapper over the same entries, so objects held inside the
  // dictionary stay where they are.
  const std::uint32_t number = FParentDoc->NewObjectNumber();
  auto promoted = std::make_unique<TgtPDDictionary>(direct->SharedDict(), number, 0);
  promoted->SetIsChanged(true);
  return As<TgtPDDictionary>(FParentDoc->AddToCollection(std::move(promoted)));
}

std::string TgtPDPageTree::ObjectName(const TgtPDBaseObject& object) {
  return object.IsDirect() ? std::string("a direct object")
                           : "object " + std::to_string(object.ObjNumber());
}

void TgtPDPageTree::Mend(const TgtPDBaseObject& at, std::string what) {
  FMended = true;
  if (FParentDoc) {
    const std::uint32_t number = at.IsDirect() ? 0 : at.ObjNumber();
    FParentDoc->Warn(
        {TgtPDWarning::Kind::kPageTreeMended, number, FParentDoc->FileOffsetOf(number), what});
  }
  // A hostile tree could note something for every kid: the first notes
  // tell the story.
  if (FMendings.size() < kMaxMendings) {
    FMendings.push_back(std::move(what));
  } else if (FMendings.size() == kMaxMendings) {
    FMendings.push_back("more mended places not listed");
  }
}

TgtPDDictionary* TgtPDPageTree::KidDictionary(TgtPDArray& kids, std::size_t i,
                                              TgtPDDictionary& nodeDict, TgtVisitedObjects& visited,
                                              bool& again) {
  again = false;
  TgtPDBaseObject* raw = kids.GetRefObj(i);
  if (!raw || raw->IsNull()) {
    Mend(nodeDict, "page tree: a kid of " + ObjectName(nodeDict) + " is missing; left out");
    return nullptr;
  }
  if (raw->IsIndirectRef()) {
    again = !visited.Visit(raw->ObjNumber());
    auto* kid = As<TgtPDDictionary>(kids.Get(i));
    if (!kid) {
      Mend(nodeDict, "page tree: kid object " + std::to_string(raw->ObjNumber()) + " of " +
                         ObjectName(nodeDict) + " is not a dictionary; left out");
    }
    return kid;
  }
  auto* direct = As<TgtPDDictionary>(raw);
  if (!direct) {
    Mend(nodeDict,
         "page tree: a kid of " + ObjectName(nodeDict) + " is not a dictionary; left out");
    return nullptr;
  }
  // A page or node written inline in "Kids". It becomes an indirect object
  // of its own (the element turns into a reference to it), so a page can be
  // referred to by "Kids" after a save and the dictionary outlives the
  // array that held it when the tree is written back.
  if (!FParentDoc || !(IsPageLeaf(*direct) || IsPagesNode(*direct))) return direct;
  TgtPDDictionary* kid = MakeIndirect(direct);
  visited.Visit(kid->ObjNumber());
  kids.SetValue(std::make_unique<TgtPDIndirectRef>(kid->ObjNumber(), 0), i);
  kids.SetIsChanged(true);
  nodeDict.SetIsChanged(true);
  return kid;
}

void TgtPDPageTree::AddReadPage(TgtPDDictionary* dict,
                                const std::shared_ptr<TgtPDInheritedProperty>& node,
                                TgtPDDictionary& nodeDict, bool copy) {
  auto page = std::make_unique<TgtPDPage>(dict, this);
  page->SetInheritedProp(std::make_unique<TgtPDInheritedProperty>(dict, FParentDoc, node));
  if (copy) {
    // A page listed a second time is a page of its own that looks the
    // same: a copy of the dictionary sharing what it refers to.
    TgtPDDictionary* duplicate = CopyPageDictionary(*page);
    if (!nodeDict.IsDirect())
      duplicate->SetKeyValue(
          "Parent", std::make_unique<TgtPDIndirectRef>(nodeDict.ObjNumber(), nodeDict.GenNumber()));
    page = std::make_unique<TgtPDPage>(duplicate, this);
    page->SetInheritedProp(std::make_unique<TgtPDInheritedProperty>(duplicate, FParentDoc, node));
    dict = duplicate;
  }
  page->SetPageNum(++FPageNumber);
  FPageRefs.push_back(std::make_unique<TgtPDIndirectRef>(dict->ObjNumber(),
                                                         dict->IsDirect() ? 0 : dict->GenNumber()));
  FPageList.push_back(std::move(page));
}

void TgtPDPageTree::CheckCount(TgtPDDictionary& nodeDict, std::size_t pagesBefore) {
  const auto* count = nodeDict.LookUpAs<TgtPDInteger>("Count");
  const auto found = static_cast<std::int64_t>(FPageList.size() - pagesBefore);
  if (!count) {
    Mend(nodeDict, "page tree: " + ObjectName(nodeDict) + " has no /Count; it holds " +
                       std::to_string(found) + " pages");
  } else if (count->GetValue() != found) {
    Mend(nodeDict, "page tree: /Count of " + ObjectName(nodeDict) + " is " +
                       std::to_string(count->GetValue()) + " but it holds " +
                       std::to_string(found) + " pages");
  }
}

void TgtPDPageTree::ReadPageTree(TgtPDDictionary* rootDict,
                                 const std::shared_ptr<TgtPDInheritedProperty>& rootNode,
                                 TgtVisitedObjects& visited) {
  // The walk keeps its own stack on the heap: a tree of any depth up to
  // kMaxTreeDepth cannot overflow the C++ stack.
  struct TNode {
    TgtPDDictionary* dict;
    std::shared_ptr<TgtPDInheritedProperty> node;
    TgtPDArray* kids;
    std::size_t next;
    std::size_t pagesBefore;
  };
  std::vector<TNode> stack;
  const auto enter = [&](TgtPDDictionary* dict, std::shared_ptr<TgtPDInheritedProperty> node) {
    auto* kids = dict->LookUpAs<TgtPDArray>("Kids");
    if (!kids) {
      Mend(*dict, "page tree: /Kids of " + ObjectName(*dict) + " is not an array; read as empty");
      return;
    }
    stack.push_back({dict, std::move(node), kids, 0, FPageList.size()});
  };
  enter(rootDict, rootNode);
  while (!stack.empty()) {
    TNode& top = stack.back();
    if (top.next >= top.kids->GetLength()) {
      CheckCount(*top.dict, top.pagesBefore);
      stack.pop_back();
      continue;
    }
    const std::size_t i = top.next++;
    TgtPDDictionary& nodeDict = *top.dict;
    const std::shared_ptr<TgtPDInheritedProperty> node = top.node;
    bool again = false;
    TgtPDDictionary* kid = KidDictionary(*top.kids, i, nodeDict, visited, again);
    if (!kid) continue;
    if (IsPageLeaf(*kid)) {
      if (again) {
        Mend(*kid,
             "page tree: page " + ObjectName(*kid) + " is listed again; read as a copy of it");
      } else if (!nodeDict.IsDirect() && !ParentIs(*kid, nodeDict)) {
        Mend(*kid,
             "page tree: /Parent of page " + ObjectName(*kid) + " is not the node listing it");
      }
      AddReadPage(kid, node, nodeDict, again);
    } else if (IsPagesNode(*kid)) {
      if (again) {
        Mend(*kid, "page tree: " + ObjectName(*kid) +
                       " is listed again or leads back up the tree; " + "left out there");
      } else if (stack.size() >= static_cast<std::size_t>(kMaxTreeDepth)) {
        Mend(*kid, "page tree: nodes nested deeper than " + std::to_string(kMaxTreeDepth) +
                       " levels at " + ObjectName(*kid) + "; left out");
      } else {
        enter(kid, std::make_shared<TgtPDInheritedProperty>(kid, FParentDoc, node));
      }
    } else {
      // A dictionary of another kind (a font, say) in "Kids": other
      // readers take it for a page, so its place keeps a page, made from a
      // copy so that the object keeps its own role.
      Mend(*kid, "page tree: kid " + ObjectName(*kid) + " is not a page (/Type /" +
                     kid->LookUpName("Type") + "); read as a page of its own");
      AddReadPage(kid, node, nodeDict, true);
      FPageList.back()->GetPageDict()->SetKeyValue("Type", std::make_unique<TgtPDName>("Page"));
    }
  }
}

TgtPDInteger* TgtPDPageTree::CountObject() {
  if (!FCountLookedUp) {
    FCountLookedUp = true;
    const TgtPDDictionary* root = GetRootDict();
    FCount = root ? root->LookUpAs<TgtPDInteger>("Count") : nullptr;
  }
  return FCount;
}

int TgtPDPageTree::GetCount() {
  return GetPageListCount();
}

int TgtPDPageTree::GetPageListCount() {
  ReadTree();
  return static_cast<int>(FPageList.size());
}

void TgtPDPageTree::AdjustCount(int delta) {
  TgtPDInteger* count = CountObject();
  if (!count || count->GetValue() < 0) return;  // GetCount follows the list itself
  const std::int64_t value =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(count->GetValue()) + delta, 0,
                               std::numeric_limits<std::int32_t>::max());
  count->SetValue(static_cast<std::int32_t>(value));
  count->SetIsChanged(true);
  if (TgtPDDictionary* root = GetRootDict()) root->SetIsChanged(true);
}

TgtPDPage* TgtPDPageTree::GetPage(int index) {
  ReadTree();
  if (index <= 0 || static_cast<std::size_t>(index) > FPageList.size()) return nullptr;
  return FPageList[static_cast<std::size_t>(index - 1)].get();
}

TgtPDDictionary* TgtPDPageTree::GetPageBaseObject(int pageNumber) {
  const TgtPDPage* page = GetPage(pageNumber);
  return page ? page->GetPageDict() : nullptr;
}

TgtPDPage* TgtPDPageTree::GetPageByIndRef(const TgtPDIndirectRef& pageRef) {
  ReadTree();
  for (std::size_t i = 0; i < FPageRefs.size(); ++i) {
    if (FPageRefs[i]->ObjNumber() == pageRef.ObjNumber()) return FPageList[i].get();
  }
  return nullptr;
}

TgtPDPage* TgtPDPageTree::CreatePage(int afterPage, const TgtPDRect& mediaBox) {
  if (afterPage < 0 || afterPage > GetCount() + 1) return nullptr;
  ReadTree();
  TgtPDDictionary* root = GetRootDict();
  if (afterPage == 0 || !root || root->IsDirect() || !FParentDoc) return nullptr;

  const std::uint32_t number = FParentDoc->NewObjectNumber();
  auto dict = std::make_unique<TgtPDDictionary>(FParentDoc, number, 0);
  dict->Add("Type", std::make_unique<TgtPDName>("Page"));
  dict->Add("Contents", std::make_unique<TgtPDArray>(FParentDoc));
  dict->Add("Parent", std::make_unique<TgtPDIndirectRef>(root->ObjNumber(), root->GenNumber()));
  dict->SetIsChanged(true);
  dict->SetIsWritten(false);
  auto* pageDict = As<TgtPDDictionary>(FParentDoc->AddToCollection(std::move(dict)));

  auto page = std::make_unique<TgtPDPage>(pageDict, this);
  page->SetInheritedProp(
      std::make_unique<TgtPDInheritedProperty>(pageDict, FParentDoc, FInheritedProp));
  // A default rectangle carries no coordinates; the page then inherits.
  if (mediaBox.IsValid()) {
    page->SetMediaBox(mediaBox.Bottom(), mediaBox.Right(), mediaBox.Top(), mediaBox.Left());
  }
  page->SetPageNum(afterPage);

  // "Count" may promise more pages than the list holds; then the page goes last.
  const std::size_t position = std::min(static_cast<std::size_t>(afterPage - 1), FPageList.size());
  TgtPDPage* created = page.get();
  FPageList.insert(FPageList.begin() + static_cast<std::ptrdiff_t>(position), std::move(page));
  FPageRefs.insert(FPageRefs.begin() + static_cast<std::ptrdiff_t>(position),
                   std::make_unique<TgtPDIndirectRef>(number, 0));
  AdjustCount(+1);
  FIsChanged = true;
  return created;
}

void TgtPDPageTree::RemoveAt(std::size_t position) {
  FPageList.erase(FPageList.begin() + static_cast<std::ptrdiff_t>(position));
  FPageRefs.erase(FPageRefs.begin() + static_cast<std::ptrdiff_t>(position));
}

void TgtPDPageTree::DeletePage(int pageNumber) {
  if (pageNumber < 1 || pageNumber > GetCount()) return;
  ReadTree();
  // A number that only "Count" knows of has no page to delete.
  if (static_cast<std::size_t>(pageNumber) > FPageList.size()) return;
  RemoveAt(static_cast<std::size_t>(pageNumber - 1));
  AdjustCount(-1);
  FIsChanged = true;
}

void TgtPDPageTree::DeletePages(int firstPage, int lastPage) {
  const int count = GetCount();
  if (firstPage < 1 || firstPage > count || lastPage < 1 || lastPage > count) return;
  ReadTree();
  for (int number = lastPage; number >= firstPage; --number) {
    const auto position = static_cast<std::size_t>(number - 1);
    if (position >= FPageList.size()) continue;
    if (TgtPDDictionary* dict = FPageList[position]->GetPageDict()) dict->Remove("Parent");
    RemoveAt(position);
    AdjustCount(-1);
  }
  FIsChanged = true;
}

void TgtPDPageTree::MovePage(int moveToAfterPage, int pageToMove) {
  const int count = GetCount();
  if (moveToAfterPage < 0 || moveToAfterPage > count || pageToMove < 1 || pageToMove > count) {
    return;
  }
  ReadTree();
  const auto from = static_cast<std::size_t>(pageToMove - 1);
  if (from >= FPageList.size()) return;
  auto page = std::move(FPageList[from]);
  auto ref = std::move(FPageRefs[from]);
  RemoveAt(from);
  // Moving after the last page of a list shorter than "Count" appends.
  const std::size_t to = std::min(static_cast<std::size_t>(moveToAfterPage), FPageList.size());
  FPageList.insert(FPageList.begin() + static_cast<std::ptrdiff_t>(to), std::move(page));
  FPageRefs.insert(FPageRefs.begin() + static_cast<std::ptrdiff_t>(to), std::move(ref));
  FIsChanged = true;
}

TgtPDPage* TgtPDPageTree::InsertPage(int afterPage, TgtPDPage& page,
                                     TgtPageInsertFlages insertFlags) {
  TgtPDPageImport import(FParentDoc, page.GetParentDoc());
  return InsertPage(afterPage, page, insertFlags, import);
}

TgtPDPage* TgtPDPageTree::InsertPage(int afterPage, TgtPDPage& page,
                                     TgtPageInsertFlages /*insertFlags*/, TgtPDPageImport& import) {
  ReadTree();
  if (afterPage < 0) return nullptr;
  std::unique_ptr<TgtPDPage> copy = CopyOfPage(page, import);
  if (!copy) return nullptr;
  TgtPDPage* inserted = copy.get();
  std::vector<std::unique_ptr<TgtPDPage>> copies;
  copies.push_back(std::move(copy));
  PlacePages(afterPage, std::move(copies));
  return inserted;
}

std::unique_ptr<TgtPDPage> TgtPDPageTree::CopyOfPage(TgtPDPage& page, TgtPDPageImport& import) {
  TgtPDDictionary* root = GetRootDict();
  if (!root || root->IsDirect() || !FParentDoc || !page.GetPageDict()) return nullptr;
  // Read before the copy strips the source: own or inherited rotation.
  const int rotate = page.GetRotate();
  auto copy = std::make_unique<TgtPDPage>(nullptr, this);
  copy->Assign(page, import);
  TgtPDDictionary* dict = copy->GetPageDict();
  if (!dict) return nullptr;
  copy->SetRotate(rotate);
  copy->SetInheritedProp(
      std::make_unique<TgtPDInheritedProperty>(dict, FParentDoc, FInheritedProp));
  return copy;
}

// One insertion into the lists and one renumbering of the pages after
// them, however many pages come: putting a large document's pages in front
// one by one would move every later page once per page.
void TgtPDPageTree::PlacePages(int afterPage, std::vector<std::unique_ptr<TgtPDPage>> pages) {
  if (pages.empty()) return;
  // "Count" may promise more pages than the list holds; then the pages go last.
  const std::size_t position = std::min(static_cast<std::size_t>(afterPage), FPageList.size());
  std::vector<std::unique_ptr<TgtPDIndirectRef>> refs;
  refs.reserve(pages.size());
  for (const auto& page : pages) {
    refs.push_back(std::make_unique<TgtPDIndirectRef>(page->GetPageDict()->ObjNumber(), 0));
  }
  const auto at = static_cast<std::ptrdiff_t>(position);
  FPageList.insert(FPageList.begin() + at, std::make_move_iterator(pages.begin()),
                   std::make_move_iterator(pages.end()));
  FPageRefs.insert(FPageRefs.begin() + at, std::make_move_iterator(refs.begin()),
                   std::make_move_iterator(refs.end()));
  for (std::size_t i = position; i < FPageList.size(); ++i) {
    FPageList[i]->SetPageNum(static_cast<int>(i) + 1);
  }
  FIsChanged = true;
}

int TgtPDPageTree::InsertPages(int afterPage, TgtPDPageTree& source, int sourceStartPage,
                               int numOfPages, TgtPageInsertFlages insertFlags) {
  TgtPDPageImport import(FParentDoc, source.GetParentDoc());
  return InsertPages(afterPage, source, sourceStartPage, numOfPages, insertFlags, import);
}

int TgtPDPageTree::InsertPages(int afterPage, TgtPDPageTree& source, int sourceStartPage,
                               int numOfPages, TgtPageInsertFlages /*insertFlags*/,
                               TgtPDPageImport& import) {
  ReadTree();
  const std::int64_t sourceCount = source.GetCount();
  const std::int64_t lastSource = static_cast<std::int64_t>(sourceStartPage) + numOfPages - 1;
  if (afterPage < 0 || afterPage > GetCount() || sourceStartPage < 1 ||
      sourceStartPage > sourceCount || lastSource > sourceCount || numOfPages < 1) {
    return 0;
  }
  // The source pages are picked first: when the source is this document,
  // the insertions would otherwise shift the numbers being read.
  std::vector<TgtPDPage*> sources;
  sources.reserve(static_cast<std::size_t>(numOfPages));
  for (int i = 0; i < numOfPages; ++i) sources.push_back(source.GetPage(sourceStartPage + i));

  // One copy table for the whole range. A page may be reached through a
  // link of an earlier page before its own turn: what it inherits through
  // the source's tree is made known for every page first.
  for (TgtPDPage* page : sources) {
    TgtPDDictionary* dict = page ? page->GetPageDict() : nullptr;
    if (!dict || dict->LookUpAs<TgtPDDictionary>("Resources")) continue;
    if (TgtPDResource* inherited = page->GetResource()) {
      import.SetInheritedResources(dict, inherited->GetBaseObject());
    }
  }
  std::vector<std::unique_ptr<TgtPDPage>> copies;
  copies.reserve(sources.size());
  // A page that cannot be copied (a damaged box) ends the import with the
  // pages before it in place.
  const auto place = [&] {
    const auto inserted = static_cast<int>(copies.size());
    PlacePages(afterPage, std::move(copies));
    AdjustCount(inserted);
    return inserted;
  };
  try {
    for (TgtPDPage* page : sources) {
      if (!page) continue;
      if (auto copy = CopyOfPage(*page, import)) copies.push_back(std::move(copy));
    }
  } catch (...) {
    place();
    throw;
  }
  const int inserted = place();
  // Links between pages of the range point at the copies.
  if (FParentDoc && source.GetParentDoc()) {
    RestoreImportedDestinations(import, sources, *source.GetParentDoc(), *FParentDoc);
  }
  return inserted;
}

void TgtPDPageTree::ReplacePages(int startPage, TgtPDPageTree& source, int sourceStartPage,
                                 int numOfPages, bool /*mergeTextAnnots*/) {
  const std::int64_t lastPage = static_cast<std::int64_t>(startPage) + numOfPages - 1;
  const std::int64_t sourceCount = source.GetCount();
  const std::int64_t lastSource = static_cast<std::int64_t>(sourceStartPage) + numOfPages - 1;
  if (numOfPages < 1 || startPage < 1 || lastPage > GetCount() || sourceStartPage < 1 ||
      lastSource > sourceCount) {
    return;
  }
  // The copies go in behind the range before the range goes, so that a
  // source that is this document still has its pages under their numbers.
  const int inserted =
      InsertPages(static_cast<int>(lastPage), source, sourceStartPage, numOfPages, kInsertThreads);
  if (inserted > 0) DeletePages(startPage, static_cast<int>(lastPage));
}

void TgtPDPageTree::RequestPages(int startPages, int numOfPages,
                                 const TgtRequestPagesEvent& /*requestPagesEvent*/) {
  ReadTree();
  // Only numbers that can name a page are asked for; a huge count costs nothing.
  const std::int64_t first = std::max<std::int64_t>(1, static_cast<std::int64_t>(startPages) - 1);
  const std::int64_t last = std::min<std::int64_t>(
      GetCount(), static_cast<std::int64_t>(startPages) - 1 + std::max(0, numOfPages) - 1);
  for (std::int64_t number = first; number <= last; ++number) GetPage(static_cast<int>(number));
}

// Flattening drops the intermediate "Pages" nodes from the written file, and
// with them whatever a page inherited from them. Such attributes are copied
// into the page itself; what the page inherits from the root stays inherited.
void TgtPDPageTree::PushDownInheritedAttributes(TgtPDPage& page) {
  TgtPDDictionary* dict = page.GetPageDict();
  const TgtPDInheritedProperty* pageNode = page.GetInheritedProp();
  if (!dict || !pageNode) return;
  for (const char* key : kInheritableKeys) {
    const TgtPDBaseObject* own = dict->LookUp(key);
    // Own resources that are not a dictionary do not count (the page
    // inherits instead); an own box or rotation of the wrong kind is the
    // page's own business and stays.
    if (own && (own->IsDict() || std::string_view(key) != "Resources")) continue;
    for (TgtPDInheritedProperty* node = pageNode->GetParentNode();
         node && node != FInheritedProp.get(); node = node->GetParentNode()) {
      if (node->HasOwnAttribute(key)) {
        dict->SetKeyValue(key, node->GetNodeDict()->LookupRefObj(key)->Clone());
        break;
      }
    }
  }
}

void TgtPDPageTree::Update() {
  if (!FIsRead) {
    // A tree nobody looked at is written as it is, unless reading it needs
    // mending: then it is written as it was read, so that every Count
    // matches its pages and every kid is a real page.
    ReadTree();
    if (!FMended) return;
  }
  for (auto& page : FPageList) page->Update();
  FIsChanged = true;

  TgtPDDictionary* root = GetRootDict();
  if (!root || !IsPagesNode(*root)) return;
  auto kids = std::make_unique<TgtPDArray>(FParentDoc);
  for (std::size_t i = 0; i < FPageList.size(); ++i) {
    TgtPDPage& page = *FPageList[i];
    PushDownInheritedAttributes(page);
    if (TgtPDDictionary* dict = page.GetPageDict()) {
      if (!dict->LookupRefObj("Type")) dict->Add("Type", std::make_unique<TgtPDName>("Page"));
      dict->SetIsChanged(true);
    }
    // Only a tree without a document keeps inline pages; they cannot be
    // referred to and are left out.
    if (!FPageRefs[i]->IsDirect()) kids->Add(FPageRefs[i]->Clone());
  }
  const auto pages = static_cast<std::int32_t>(kids->GetLength());
  root->Remove("Kids");
  root->Add("Kids", std::move(kids));
  root->Remove("Count");
  auto count = std::make_unique<TgtPDInteger>(pages);
  FCount = count.get();
  FCountLookedUp = true;
  root->Add("Count", std::move(count));
  if (!root->IsDict("Pages")) root->SetKeyValue("Type", std::make_unique<TgtPDName>("Pages"));
  root->SetIsChanged(true);
}

}  // namespace rotulix::pdf
