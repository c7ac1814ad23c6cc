#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/facade/FacadeExceptions.h"

namespace rotulix::pdf {

using TgtPageNumbers = std::vector<int>;

// The page numbers a range names, in the order named, duplicates kept:
// items separated by commas, blanks or control characters (double quotes
// group), each a page number or "first-last" where a missing first is 1
// and a missing last is pageCount. An empty range is "1-pageCount".
// EInvalidPageError "Invalid page range (%s)" or "Invalid page number (%d)".
TgtPageNumbers GetPages(std::string_view pageRange, int pageCount);

}  // namespace rotulix::pdf
