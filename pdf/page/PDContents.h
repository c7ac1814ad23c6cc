#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "pdf/core/PDElement.h"

namespace rotulix::pdf {

class TgtPDContentStream;
class TgtPDPage;

// The "Contents" of a page: an array of stream references or a single
// stream. New drawing streams are spliced in here; the existing streams
// are never decoded or rewritten.
class TgtPDContents : public TgtPDElement {
 public:
  // contents is the resolved "Contents" value of page.
  TgtPDContents(TgtPDBaseObject* contents, TgtPDPage* page);
  ~TgtPDContents() override;

  // The array's length, 1 for a single stream.
  std::size_t GetStreamCount() const;
  // The wrapper of element index, nullptr for an index past the streams.
  // Elements that do not resolve to a stream get no wrapper.
  TgtPDContentStream* GetStream(std::size_t index);

  // Splices stream (an indirect stream object, wrapped by the caller) into
  // the page's contents: atIndex >= 0 inserts at that position, otherwise
  // atFirst inserts at the front and !atFirst appends. A single stream
  // first becomes a new indirect array holding it. Contents of any other
  // kind receive nothing; the wrapper is then dropped.
  void AddStream(std::unique_ptr<TgtPDContentStream> stream, bool atFirst, int atIndex);

 private:
  void BuildStreamList();

  TgtPDPage* FPage;
  std::optional<std::vector<std::unique_ptr<TgtPDContentStream>>> FContentStrmList;
};

}  // namespace rotulix::pdf
