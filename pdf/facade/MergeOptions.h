#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "pdf/facade/BookmarkAttribute.h"
#include "pdf/facade/PDFAction.h"

namespace rotulix::pdf {

class TgtPDFDocument;
class TgtStream;

// What a merge carries over besides the pages. Only moIncludeOutlines is
// acted on.
enum TgtMergeOptionsType : std::uint8_t {
  moIncludeOutlines = 1,
  moIncludeFormFields = 2,
  moRenameLikeNameFields = 4,
};
using TgtMergeOptions = std::uint8_t;  // a set of TgtMergeOptionsType flags

// One entry of a merge list that is not a file: a stream holding a PDF, a
// facade document, or anything else (which the merge skips). The entries
// are not owned by the list.
using TgtMergeItem = std::variant<std::monostate, TgtStream*, TgtPDFDocument*>;

// Raised once per merged file when outlines are merged, before the file's
// outline is carried over. The handler may change the title of the file's
// own entry (empty: no entry, the file's items go to the top level), its
// action (a GoTo action to the file's first page; nullptr: no action) and
// its look.
using TgtBookmarkMergeEvent =
    std::function<void(TgtPDFDocument& sender, std::filesystem::path& fileName, std::string& title,
                       std::unique_ptr<TgtPDFAction>& action, TgtBookmarkAttribute& attribute)>;

}  // namespace rotulix::pdf
