/*
 * Finds what inks a given box of a page by running painting walks over it and testing the marks
 * they report. The page's own content is walked first, with one finding per mark that counts, and
 * then the annotations, with at most one finding per annotation, so the list keeps painting order.
 * Both passes judge a mark by the same test, which looks into the samples only for images. What
 * cannot be read or placed is counted as ink, so an empty result errs on the side of caution.
 */
#include "pdf/page/PDPageInk.h"

#include <cmath>
#include <exception>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/page/PDImageInk.h"
#include "pdf/page/PDPaintGeometry.h"
#include "pdf/page/PDPaintingWalk.h"

namespace rotulix::pdf {

namespace {

// Bits of an annotation's "F" entry. PDF numbers flag bits from 1, so Hidden is bit 2 (value 2)
// and NoView bit 6 (value 32).
constexpr std::int64_t kHiddenFlag = 1 << 1;
constexpr std::int64_t kNoViewFlag = 1 << 5;

// True when the mark puts ink inside box.
bool PutsInkIn(const TgtPaintEvent& event, const TgtPageBox& box) {
  const TgtPaintedItem& item = event.item;
  // The cheap tests come first, so an image is sampled only when its bounds reach the box.
  if (item.onlyWhite || !BoxesMeet(item.box, box)) return false;
  if (item.kind != TgtPaintKind::Image) return true;
  return ImageHasInkIn(TgtPaintedImage{event.image, &event.matrix, event.resources, event.fill},
                       box);
}

// Leaves box untouched unless the object is an array of exactly four finite numbers.
bool ReadBox(const TgtPDBaseObject* object, TgtPageBox& box) {
  const auto* array = As<TgtPDArray>(object);
  if (!array || array->GetLength() != 4) return false;
  double v[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const TgtPDBaseObject* value = array->Get(i);
    if (!value || !value->IsNumber() || !std::isfinite(value->GetNumber())) return false;
    v[i] = value->GetNumber();
  }
  box = OrderedBox(v[0], v[1], v[2], v[3]);
  return true;
}

// The normal appearance that shows: the stream itself, or the one of the
// annotation's appearance state.
TgtPDStream* NormalAppearance(const TgtPDDictionary& annotation) {
  const auto* appearances = annotation.LookUpAs<TgtPDDictionary>("AP");
  TgtPDBaseObject* normal = appearances ? appearances->LookUp("N") : nullptr;
  if (auto* stream = As<TgtPDStream>(normal)) return stream;
  const auto* states = As<TgtPDDictionary>(normal);
  const std::string state = annotation.LookUpName("AS");
  // When "N" is a dictionary of states, "AS" picks the stream; without "AS", or with a state that
  // has no stream, nothing shows.
  return states && !state.empty() ? states->LookUpAs<TgtPDStream>(state) : nullptr;
}

// The matrix that places an appearance in the annotation's Rect: its
// BBox, through its Matrix, scaled and moved onto rect. False when the box
// has no area.
bool AppearancePlacement(const TgtPDStream& appearance, const TgtPageBox& rect,
                         TgtPDMatrix& placement) {
  const TgtPDDictionary* dict = appearance.GetDict();
  TgtPageBox bbox;
  if (!dict || !ReadBox(dict->LookUp("BBox"), bbox)) return false;
  const TgtPDMatrix matrix(dict->LookUp("Matrix"));
  const TgtPageBox placed = TransformBox(matrix, bbox.Left, bbox.Bottom, bbox.Right, bbox.Top);
  const double width = placed.Right - placed.Left;
  const double height = placed.Top - placed.Bottom;
  // Written as a negated test so that NaN is refused along with zero, before the divisions below.
  if (!(width > 0) || !(height > 0)) return false;
  const double sx = (rect.Right - rect.Left) / width;
  const double sy = (rect.Top - rect.Bottom) / height;
  // For a placed box of 10..110 by 0..50 and a rect of 200..250 by 300..325, both scales are 0.5
  // and the shifts are 195 and 300, so 10 lands on 200 and 110 on 250. The appearance's own
  // "Matrix" only served to measure and is not part of the result.
  placement =
      TgtPDMatrix(sx, 0, 0, sy, rect.Left - sx * placed.Left, rect.Bottom - sy * placed.Bottom);
  return true;
}

void FindAnnotationInk(TgtPDPage& page, const TgtPageBox& box, const TgtPageBox& mediaBox,
                       std::vector<TgtInkFinding>& findings) {
  const TgtPDDictionary* pageDict = page.GetPageDict();
  const auto* annotations = pageDict ? pageDict->LookUpAs<TgtPDArray>("Annots") : nullptr;
  if (!annotations) return;
  // Shared with both callbacks below, which set it while a form is walked; the loop assigns it
  // afresh for each annotation before walking.
  bool inked = false;
  TgtPaintingWalk walk(
      page.GetParentDoc(), mediaBox,
      [&](const TgtPaintEvent& event) { inked = inked || PutsInkIn(event, box); },
      [&](const TgtUnreadPaint& unread) { inked = inked || BoxesMeet(unread.box, box); });
  for (std::size_t i = 0; i < annotations->GetLength(); ++i) {
    const auto* annotation = As<TgtPDDictionary>(annotations->Get(i));
    TgtPageBox rect;
    if (!annotation || !ReadBox(annotation->LookUp("Rect"), rect) || !BoxesMeet(rect, box)) {
      continue;
    }
    if (annotation->LookUpName("Subtype") == "Popup") continue;
    if (annotation->LookUpInteger("F", 0) & (kHiddenFlag | kNoViewFlag)) continue;
    TgtPDStream* appearance = NormalAppearance(*annotation);
    if (!appearance) continue;  // nothing to show
    TgtPDMatrix placement;
    inked = !AppearancePlacement(*appearance, rect, placement);  // unplaceable: say ink
    if (!inked) walk.WalkForm(*appearance, placement);
    // The finding covers the annotation's Rect within the box, not the single marks that inked it.
    if (inked) findings.push_back({TgtPaintKind::Annotation, IntersectBoxes(rect, box)});
  }
}

}  // namespace

std::vector<TgtInkFinding> FindInkInBox(TgtPDPage& page, const TgtPageBox& box) {
  std::vector<TgtInkFinding> findings;
  const TgtPageBox mediaBox = PageMediaBox(page);
  TgtPaintingWalk walk(
      page.GetParentDoc(), mediaBox,
      [&](const TgtPaintEvent& event) {
        if (PutsInkIn(event, box)) {
          findings.push_back({event.item.kind, IntersectBoxes(event.item.box, box)});
        }
      },
      [&](const TgtUnreadPaint& unread) {
        if (BoxesMeet(unread.box, box)) {
          findings.push_back({TgtPaintKind::Path, IntersectBoxes(unread.box, box)});
        }
      });
  walk.WalkPage(page);
  try {
    FindAnnotationInk(page, box, mediaBox, findings);
  } catch (const std::exception&) {
    // An annotation list that cannot be read shows nothing more.
  }
  return findings;
}

}  // namespace rotulix::pdf
