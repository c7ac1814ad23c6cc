#pragma once

#include <cstddef>
#include <cstdint>

namespace rotulix::pdf {

// The decoding side of a filter stream: turns the bytes of a source into
// decoded bytes, one block at a time.
//
// Decoders never raise errors for bad data. At the first inconsistency they
// stop, and everything decoded before it has already been handed out.
class TgtDecode {
 public:
  TgtDecode() = default;
  TgtDecode(const TgtDecode&) = delete;
  TgtDecode& operator=(const TgtDecode&) = delete;
  virtual ~TgtDecode() = default;

  // Restarts decoding from the first byte of the source (which is reset too,
  // so a whole chain restarts from its first raw byte).
  virtual void Reset() = 0;
  // Decodes up to count bytes into out. Returns 0 only at the end of the
  // data; a short block before the end is allowed.
  virtual std::size_t Decode(std::uint8_t* out, std::size_t count) = 0;
};

}  // namespace rotulix::pdf
