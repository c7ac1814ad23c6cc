#pragma once

#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "pdf/bytes/Stream.h"
#include "pdf/core/PDBaseObject.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDStream.h"

namespace rotulix::pdf {

// Turns a stream dictionary and its raw data into a decoding chain.
class TgtPDFilterManager {
 public:
  // The stream object for a stream dictionary and its raw data: the data is
  // read through the chain named by Filter (or F) with the parameters of
  // DecodeParms (or DP). The stream object always gets dict as its
  // dictionary. Raises ExInvalidObject when dict is missing and
  // ExInvalidStream when raw is missing.
  static std::unique_ptr<TgtPDStream> GetFilter(std::shared_ptr<TgtPDDictionary> dict,
                                                TgtStreamPtr raw);

  // One filter stream for one filter name over source, with its parameters
  // (a dictionary; anything else means defaults). Unknown names give a
  // pass-through TgtEOFStream.
  static TgtStreamPtr MakeFilter(std::string_view name, const TgtPDBaseObject* params,
                                 TgtStreamPtr source, const TgtPDDictionary* dict = nullptr);

  // True for the filters whose chain delivers fully decoded data (Flate,
  // LZW, ASCIIHex, ASCII85, RunLength); image codecs and unknown names
  // deliver their stored bytes.
  static bool DecodesCompletely(std::string_view name);

  // The filter names of a stream dictionary (Filter, or F), in chain order;
  // malformed is set when the entry is neither a name nor an array of names.
  static std::vector<std::string> FilterNames(const TgtPDDictionary& dict, bool& malformed);
};

}  // namespace rotulix::pdf
