#pragma once

#include <cstddef>
#include <cstdint>

#include "pdf/filters/Decode.h"
#include "pdf/filters/FilterStream.h"
#include "pdf/filters/SourceReader.h"

namespace rotulix::pdf {

// Run-length data: a length byte n of 0..127 copies the next n + 1 bytes,
// 129..255 repeats the next byte 257 - n times, 128 ends the data.
class TgtRunLengthDecode : public TgtDecode {
 public:
  explicit TgtRunLengthDecode(TgtStreamPtr source);

  void Reset() override;
  std::size_t Decode(std::uint8_t* out, std::size_t count) override;

 private:
  TgtSourceReader FIn;
  std::size_t FCopyLeft = 0;
  std::size_t FRepeatLeft = 0;
  std::uint8_t FRepeatByte = 0;
  bool FEnd = false;
};

class TgtRunLengthStream : public TgtFilterStream {
 public:
  explicit TgtRunLengthStream(TgtStreamPtr source);
};

}  // namespace rotulix::pdf
