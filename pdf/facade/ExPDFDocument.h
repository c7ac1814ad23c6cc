#pragma once

#include "pdf/facade/CustomPDFDocument.h"

namespace rotulix::pdf {

// The facade with the operations that need objects created on demand.
class TgtExPDFDocument : public TgtCustomPDFDocument {};

}  // namespace rotulix::pdf
