#pragma once

#include <cstdint>

#include "pdf/bytes/Stream.h"

namespace rotulix::pdf {

// The offset given after the last "startxref" of the file, searching the
// last kilobyte first and then further back in overlapping windows (trailing
// garbage after %%EOF is common). When none is found, or it says 0: the
// offset of the first "xref" in the last kilobyte, else 0. Raises
// ExInvalidPDFFile for an empty file.
std::int64_t FindStartXref(TgtBaseStream& file);

// Absolute offset of the first "xref" in the last kilobyte of the file, or -1.
std::int64_t FindLastXrefKeyword(TgtBaseStream& file);

}  // namespace rotulix::pdf
