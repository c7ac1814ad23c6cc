#pragma once

#include <cstdint>
#include <functional>

namespace rotulix::pdf {

class TgtPDPage;

// What may travel with pages inserted from another document, as a set of
// bits. Page insertion does not consult it: only the pages themselves are
// copied. Callers pass kInsertThreads (2).
using TgtPageInsertFlages = std::uint8_t;
inline constexpr TgtPageInsertFlages kInsertBookmarks = 1;
inline constexpr TgtPageInsertFlages kInsertThreads = 2;
inline constexpr TgtPageInsertFlages kInsertAll = 4;

// Told about a page that RequestPages has made available. RequestPages does
// not call it: pages are always available once the tree has been read.
using TgtRequestPagesEvent = std::function<void(int pageNumber, TgtPDPage* page)>;

}  // namespace rotulix::pdf
