#pragma once

#include <string_view>

#include "pdf/bytes/Stream.h"
#include "pdf/filters/ImageFilters.h"

namespace rotulix::pdf {

// The parameters a decoding filter takes, already read from wherever they
// were stored; each has the value the file format gives it when absent.
struct TgtDecodeParams {
  // Flate and LZW.
  int Predictor = 1;
  int Columns = 1;
  int Colors = 1;
  int BitsPerComponent = 8;
  int EarlyChange = 1;
  // The fax codec.
  TgtCCITTParams CCITT;
  // DCT: -1 when the stream does not say.
  int ColorTransform = -1;
  // JBIG2: the shared segments, or nullptr.
  TgtStreamPtr JBIG2Globals;
};

// One decoding stream over source for the filter with this name (full or
// abbreviated). Unknown names give a pass-through TgtEOFStream. Raises
// ExInvalidStream when source is missing.
TgtStreamPtr MakeDecodeFilter(std::string_view name, const TgtDecodeParams& params,
                              TgtStreamPtr source);

// True for the filters whose stream delivers fully decoded data (Flate,
// LZW, ASCIIHex, ASCII85, RunLength); image codecs and unknown names
// deliver their stored bytes.
bool DecodesCompletely(std::string_view name);

}  // namespace rotulix::pdf
