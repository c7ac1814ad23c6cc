#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rotulix::pdf {

class TgtFontProcessor;

// The processor of an installed font (see TgtFontProcessor's family
// constructor), remembered per thread by family, point size and style, so
// that text stamped line after line, copy after copy, in one font reads and
// measures the font file once. A processor that failed (errorCode not
// Success) is handed out but not remembered. Kept per thread because a
// processor's font face must not be used by two threads at once; at most
// a few fonts are kept.
std::shared_ptr<TgtFontProcessor> InstalledFontProcessor(const std::string& familyName,
                                                         int pointSize, bool bold, bool italic,
                                                         std::uint8_t& errorCode);

}  // namespace rotulix::pdf
