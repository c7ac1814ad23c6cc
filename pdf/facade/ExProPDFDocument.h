#pragma once

#include "pdf/facade/ExPDFDocument.h"

namespace rotulix::pdf {

// The facade with search and rendering state (none is kept yet).
class TgtExProPDFDocument : public TgtExPDFDocument {};

}  // namespace rotulix::pdf
