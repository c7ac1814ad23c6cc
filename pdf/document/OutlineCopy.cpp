/*
 * Clears the links of the target's outline root, then rebuilds the tree from the source's items.
 * CopyOutlineItems decides the order of the walk, and the callback given to it makes each copy
 * with AddChild, after LookOf and TargetOf have read the original's look and destination.
 * Destinations go through the shared page remapping, while other actions are duplicated by an
 * importer made for this one call.
 */
#include "pdf/document/OutlineCopy.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDString.h"
#include "pdf/document/PDBookmark.h"
#include "pdf/document/PDDocument.h"
#include "pdf/page/DestinationCopies.h"
#include "pdf/page/PDPageImport.h"

namespace rotulix::pdf {

namespace {

// PDF numbers may be written as integers or reals, so 1 and 0.5 are both read; any other type
// gives 0.
double NumberOf(const TgtPDBaseObject* value) {
  if (const auto* integer = As<TgtPDInteger>(value))
    return static_cast<double>(integer->GetValue());
  if (const auto* real = As<TgtPDReal>(value)) return real->GetValue();
  return 0;
}

// A "C" without exactly three components is ignored and the colour stays black. Only the two
// lowest bits of "F" are kept: 6 becomes 2.
TgtPDOutlineLook LookOf(const TgtPDDictionary& item) {
  TgtPDOutlineLook look;
  if (const auto* colour = item.LookUpAs<TgtPDArray>("C"); colour && colour->GetLength() == 3) {
    look.red = NumberOf(colour->Get(0));
    look.green = NumberOf(colour->Get(1));
    look.blue = NumberOf(colour->Get(2));
  }
  if (const auto* flags = item.LookUpAs<TgtPDInteger>("F")) {
    look.flags = static_cast<int>(flags->GetValue() & 3);
  }
  return look;
}

// The sign is kept, since a negative count marks a closed item: -3 stays -3. Without a source
// "Count" nothing is written.
void CopyCount(const TgtPDDictionary& from, TgtPDDictionary& to) {
  if (const auto* count = from.LookUpAs<TgtPDInteger>("Count")) {
    to.SetKeyValue("Count", std::make_unique<TgtPDInteger>(count->GetValue()));
    to.SetIsChanged(true);
  }
}

// What an item goes to, under "Dest" or "A".
struct TgtItemTarget {
  // A null value means the item leads nowhere; AddChild then writes neither key.
  const char* key = "Dest";
  std::unique_ptr<TgtPDBaseObject> value;
};

// "Dest" wins over "A", even when its remapping yields nothing. A GoTo action is reduced to its
// destination, so the action dictionary itself is not copied.
TgtItemTarget TargetOf(const TgtPDDictionary& item, TgtDestinationCopies& destinations,
                       TgtPDPageImport& actions) {
  TgtItemTarget target;
  if (TgtPDBaseObject* dest = item.LookUp("Dest")) {
    target.value = destinations.Remap(dest);
    return target;
  }
  auto* action = item.LookUpAs<TgtPDDictionary>("A");
  if (!action) return target;
  if (action->LookUpName("S") == "GoTo") {
    target.value = destinations.Remap(action->LookUp("D"));
  } else {
    target.key = "A";
    target.value = actions.Duplicate(action);
  }
  return target;
}

}  // namespace

void ReplaceOutline(TgtPDDocument& target, TgtPDDocument& source,
                    TgtDestinationCopies& destinations) {
  const auto root = TgtPDBookmark::GetRoot(target);
  // The new items refer to the root by object number in "Parent", which a direct dictionary cannot
  // offer; in that case the target's outline stays as it was.
  if (!root || root->GetDict()->IsDirect()) return;
  TgtPDDictionary& rootDict = *root->GetDict();
  // This has to come before the first AddChild, which would otherwise chain the first copy behind
  // the old "Last" item. It also precedes the look at the source, so a source without an outline
  // leaves the target's empty.
  for (const char* key : {"First", "Last", "Count"}) rootDict.Remove(key);
  rootDict.SetIsChanged(true);
  const auto sourceRoot = TgtPDBookmark::FindRoot(source);
  if (!sourceRoot) return;
  CopyCount(*sourceRoot->GetDict(), rootDict);

  TgtPDPageImport actions(target.GetBaseDoc(), source.GetBaseDoc());
  CopyOutlineItems(
      sourceRoot->GetFirst(), *root,
      [&](const TgtPDBookmark& item, TgtPDBookmark& parentCopy) {
        const TgtPDDictionary& itemDict = *item.GetDict();
        TgtItemTarget itemTarget = TargetOf(itemDict, destinations, actions);
        TgtPDBookmark copy =
            parentCopy.AddChild(std::make_unique<TgtPDString>(item.GetTitleBytes(), false),
                                LookOf(itemDict), itemTarget.key, std::move(itemTarget.value));
        // AddChild does not maintain "Count", so the original's value is set on each copy here.
        CopyCount(itemDict, *copy.GetDict());
        return copy;
      },
      sourceRoot->GetDict());
}

}  // namespace rotulix::pdf
