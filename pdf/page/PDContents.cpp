/*
 * Splices drawing streams into a page's contents and hands out wrappers for the streams found
 * there. The wrapper list is built once, by whichever of GetStream and AddStream runs first, and
 * AddStream then updates the PDF object and the list together. When the contents are a lone
 * stream, AddStream puts a new array in its place and points FBaseObject at it, so later calls
 * take the array path.
 */
#include "pdf/page/PDContents.h"

#include <algorithm>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDStream.h"
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

namespace {

std::unique_ptr<TgtPDIndirectRef> RefTo(const TgtPDBaseObject& object) {
  return std::make_unique<TgtPDIndirectRef>(object.ObjNumber(), object.GenNumber());
}

}  // namespace

TgtPDContents::TgtPDContents(TgtPDBaseObject* contents, TgtPDPage* page)
    : TgtPDElement(contents, page ? page->GetParentDoc() : nullptr, page), FPage(page) {}

TgtPDContents::~TgtPDContents() = default;

std::size_t TgtPDContents::GetStreamCount() const {
  if (const auto* array = As<TgtPDArray>(FBaseObject)) return array->GetLength();
  return 1;
}

void TgtPDContents::BuildStreamList() {
  if (FContentStrmList) return;
  // An engaged but empty list means "built, nothing usable", which keeps the scan from running
  // again.
  FContentStrmList.emplace();
  if (const auto* array = As<TgtPDArray>(FBaseObject)) {
    for (std::size_t i = 0; i < array->GetLength(); ++i) {
      if (auto* stream = As<TgtPDStream>(array->Get(i))) {
        FContentStrmList->push_back(std::make_unique<TgtPDContentStream>(stream, FPage, this));
      }
    }
  } else if (auto* stream = As<TgtPDStream>(FBaseObject)) {
    FContentStrmList->push_back(std::make_unique<TgtPDContentStream>(stream, FPage, this));
  }
}

TgtPDContentStream* TgtPDContents::GetStream(std::size_t index) {
  if (index >= GetStreamCount()) return nullptr;
  BuildStreamList();
  // The list can be shorter than the array, because elements that are not streams are skipped, so
  // the index is checked a second time.
  return index < FContentStrmList->size() ? (*FContentStrmList)[index].get() : nullptr;
}

void TgtPDContents::AddStream(std::unique_ptr<TgtPDContentStream> stream, bool atFirst,
                              int atIndex) {
  const TgtPDStream* object = stream ? stream->GetPDStream() : nullptr;
  if (!object || !FPage) return;
  // Must come before the insertion: a list built afterwards would already wrap the new stream, and
  // the insert below would add it twice.
  BuildStreamList();
  auto& list = *FContentStrmList;
  if (auto* array = As<TgtPDArray>(FBaseObject)) {
    std::size_t position = array->GetLength();
    if (atIndex >= 0) {
      // Too large an index appends: 7 in an array of 3 becomes 3.
      position = std::min<std::size_t>(static_cast<std::size_t>(atIndex), array->GetLength());
    } else if (atFirst) {
      position = 0;
    }
    array->Insert(RefTo(*object), position);
    array->SetIsChanged(true);
    // Clamped again for the shorter list, since an iterator beyond end() is undefined.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(position, list.size())),
                std::move(stream));
  } else if (auto* single = As<TgtPDStream>(FBaseObject)) {
    TgtPDBaseDoc* doc = FPage->GetParentDoc();
    auto fresh = std::make_unique<TgtPDArray>(doc, doc->NewObjectNumber(), 0);
    const bool newFirst = atFirst || atIndex != -1;
    fresh->Add(newFirst ? RefTo(*object) : RefTo(*single));
    fresh->Add(newFirst ? RefTo(*single) : RefTo(*object));
    fresh->SetIsChanged(true);
    // The collection takes over the array, so only the returned pointer is used from here on; the
    // page holds a mere reference.
    auto* added = As<TgtPDArray>(doc->AddToCollection(std::move(fresh)));
    FPage->GetPageDict()->SetKeyValue("Contents", RefTo(*added));
    FBaseObject = added;
    list.insert(newFirst ? list.begin() : list.end(), std::move(stream));
  } else {
    // Contents of no usable kind: the stream is kept (and can be written)
    // but is not painted.
    list.push_back(std::move(stream));
    // Leaves before the page dictionary is flagged, as nothing in it was changed.
    return;
  }
  FPage->GetPageDict()->SetIsChanged(true);
}

}  // namespace rotulix::pdf
