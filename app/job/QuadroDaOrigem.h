#pragma once

#include "pdf/draw/PageFrame.h"

namespace rotulix::pdf {
class TgtPDDocument;
}

namespace rotulix::app {

// The visible area of the source's first page as a viewer shows it.
// Raises ExNoPages for a document without pages.
pdf::TgtPageFrame QuadroDaPrimeiraPagina(pdf::TgtPDDocument& documento);

}  // namespace rotulix::app
