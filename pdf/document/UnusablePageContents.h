#pragma once

#include <vector>

namespace rotulix::pdf {

class TgtPDDocument;

// The pages (by number, from 1) whose "Contents" is there but is neither a
// stream nor an array of streams: damage that a viewer shows as a blank
// page. Each is also a warning of the document's list. A page without
// "Contents" is a blank page by design and is not listed.
std::vector<int> PagesWithUnusableContents(TgtPDDocument& document);

}  // namespace rotulix::pdf
