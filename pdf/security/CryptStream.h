#pragma once

#include <string>

#include "pdf/core/EncryptionSettings.h"
#include "pdf/filters/FilterStream.h"

namespace rotulix::pdf {

// A filter stream over one object's stored stream data: reading delivers the
// data decrypted with the object's key (RC4, or AES-128/256 with the vector
// in the first 16 bytes; cryptNone passes the data unchanged), a block at a
// time, so a large stream is never held whole. As an encoder it does the
// reverse: WriteEncoded encrypts the whole content of the source into another
// stream, and Write encrypts one buffer as a complete piece of data and
// writes it to the source. Each piece of AES data written starts with a
// fresh random vector.
class TgtCryptStream : public TgtFilterStream {
 public:
  // objectKey comes from ComputeObjectKey. Raises ExInvalidStream when source
  // is missing and ExInvalidKeyLen for an RC4 key outside 1..256 bytes.
  TgtCryptStream(TgtStreamPtr source, const std::string& objectKey, TgtCryptAlgorithm algorithm);
};

}  // namespace rotulix::pdf
