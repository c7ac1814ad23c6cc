#pragma once

#include "pdf/facade/ExProPDFDocument.h"

namespace rotulix::pdf {

// The document class applications create.
class TgtPDFDocument : public TgtExProPDFDocument {};

}  // namespace rotulix::pdf
