#pragma once

#include "pdf/filters/Decode.h"
#include "pdf/filters/FilterStream.h"
#include "pdf/filters/SourceReader.h"

namespace rotulix::pdf {

// Hexadecimal pairs, either case, whitespace skipped. ">" ends the data; a
// lone digit before it (or before the end of the input) is completed with a
// 0 digit. Any other character counts as the digit 0.
class TgtASCIIHexDecode : public TgtDecode {
 public:
  explicit TgtASCIIHexDecode(TgtStreamPtr source);

  void Reset() override;
  std::size_t Decode(std::uint8_t* out, std::size_t count) override;

 private:
  int NextDigitChar();

  TgtSourceReader FIn;
  bool FEnd = false;
};

class TgtASCIIHexStream : public TgtFilterStream {
 public:
  explicit TgtASCIIHexStream(TgtStreamPtr source);
};

}  // namespace rotulix::pdf
