#pragma once

#include <ostream>

namespace rotulix::pdf {
class TgtPDDocument;
}

namespace rotulix::cli {

// One line per page (size in points, rotation) and, under it, one per font
// of its resources (resource name, base font, subtype, embedded or not).
void PrintPages(pdf::TgtPDDocument& doc, std::ostream& out);

}  // namespace rotulix::cli
