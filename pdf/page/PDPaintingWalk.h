#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "pdf/core/PDMatrix.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDPagePainting.h"
#include "pdf/page/PDPaintColour.h"

namespace rotulix::pdf {

class TgtPDBaseDoc;
class TgtPDDictionary;
class TgtPDStream;

// One mark met by the walk, with what the ink questions need beyond the
// item: for an image, the matrix that maps the unit square onto default
// user space, its stream (XObjects) or dictionary (inline images), the
// resources it was named in and the fill colour an image mask paints with.
struct TgtPaintEvent {
  const TgtPaintedItem& item;
  const TgtPDMatrix& matrix;
  TgtPDStream* image = nullptr;
  const TgtPDDictionary* inlineImage = nullptr;
  const TgtPDDictionary* resources = nullptr;
  const TgtPaintColour& fill;
};

// A stretch of content whose marks are not known: a stream that does not
// decode, a form beyond the work bound. box holds whatever it could paint.
struct TgtUnreadPaint {
  TgtPageBox box;
  std::size_t stream = 0;
  int formDepth = 0;
};

// Follows the operators of a page's content (or of one form) with the
// graphics state that places their marks, and reports each mark in
// painting order. Work and memory are bounded: saved states, form depth
// and the bytes of forms read in all.
class TgtPaintingWalk {
 public:
  using TOnPaint = std::function<void(const TgtPaintEvent&)>;
  using TOnUnread = std::function<void(const TgtUnreadPaint&)>;

  static constexpr int kMaxFormDepth = 12;
  static constexpr std::size_t kMaxSavedStates = 1024;
  // Bytes of form content read for one walk, over all forms and repeats.
  static constexpr std::uint64_t kMaxFormBytes = 64u << 20;

  // doc is the document the content belongs to (its decoding bound
  // applies); mediaBox stands for the clip a shading fills when no clip is
  // set.
  TgtPaintingWalk(TgtPDBaseDoc* doc, TgtPageBox mediaBox, TOnPaint onPaint,
                  TOnUnread onUnread = {});
  ~TgtPaintingWalk();
  TgtPaintingWalk(const TgtPaintingWalk&) = delete;
  TgtPaintingWalk& operator=(const TgtPaintingWalk&) = delete;

  // The page's content streams in order, as one content; fromStream skips
  // the first ones: the marks of the others, painted from the page's
  // initial state.
  void WalkPage(TgtPDPage& page, std::size_t fromStream = 0);
  // A form drawn under matrix at the top level (an annotation's
  // appearance): its marks carry stream 0 and form depth 1.
  void WalkForm(TgtPDStream& form, const TgtPDMatrix& matrix);

  // Malformed stretches passed over so far.
  int Problems() const;

 private:
  class TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// The page's media box with ordered corners (612 x 792 when it has none
// that can be read).
TgtPageBox PageMediaBox(TgtPDPage& page);

}  // namespace rotulix::pdf
