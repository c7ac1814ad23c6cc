#pragma once

#include <cstdint>
#include <string>

#include "pdf/core/Stream.h"

namespace rotulix::pdf {

class TgtPDDictionary;

// How the parser reaches the document's security handler: strings and
// stream data of an encrypted document are decrypted with a key derived for
// the object they belong to.
class TgtPDDecryptionHook {
 public:
  virtual ~TgtPDDecryptionHook() = default;

  virtual std::string DecryptString(const std::string& bytes, std::uint32_t objNumber,
                                    std::uint32_t genNumber) = 0;
  // A stream delivering the decrypted bytes of raw.
  virtual TgtStreamPtr DecryptStream(TgtStreamPtr raw, std::uint32_t objNumber,
                                     std::uint32_t genNumber) = 0;
  // Whether the data of a stream with this dictionary is encrypted at all:
  // cross-reference streams never are, and a file may leave its metadata
  // in the clear.
  virtual bool DecryptsStream(const TgtPDDictionary&) const { return true; }
};

}  // namespace rotulix::pdf
