#pragma once

#include <cstdint>

#include "pdf/filters/Decode.h"
#include "pdf/filters/FilterStream.h"
#include "pdf/filters/SourceReader.h"

namespace rotulix::pdf {

// Base-85 groups: five characters from "!" to "u" give four bytes, "z" at
// the start of a group gives four zero bytes, whitespace is skipped. "~" or
// the end of the input ends the data; a final group of n characters (2 to 4)
// is padded with "u" and gives n - 1 bytes. Any other character, a "z"
// inside a group, or a group above 2^32 - 1 is damage and ends the data.
class TgtASCII85Decode : public TgtDecode {
 public:
  explicit TgtASCII85Decode(TgtStreamPtr source);

  void Reset() override;
  std::size_t Decode(std::uint8_t* out, std::size_t count) override;

 private:
  // Queues the first n bytes of value (big-endian) for output; false when
  // value does not fit in four bytes.
  bool EmitGroup(std::uint64_t value, int n);

  TgtSourceReader FIn;
  std::uint8_t FGroup[5] = {0, 0, 0, 0, 0};
  int FCount = 0;
  std::uint8_t FOut[4] = {0, 0, 0, 0};
  int FOutPos = 0;
  int FOutLen = 0;
  bool FStarted = false;
  bool FEnd = false;
};

class TgtASCII85Stream : public TgtFilterStream {
 public:
  explicit TgtASCII85Stream(TgtStreamPtr source);
};

}  // namespace rotulix::pdf
