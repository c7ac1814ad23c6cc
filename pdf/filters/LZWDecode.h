#pragma once

#include <array>
#include <cstdint>

#include "pdf/filters/Decode.h"
#include "pdf/filters/FilterStream.h"
#include "pdf/filters/SourceReader.h"

namespace rotulix::pdf {

// LZW as used by PDF (and TIFF): codes most significant bit first, 9 bits to
// start with, 256 clears the table, 257 ends the data. With EarlyChange 1 the
// width grows one code early (at table index 511, 1023, 2047), with 0 at 512,
// 1024, 2048. The table holds at most 4096 entries; once full, no entries
// are added. A code that is neither in the table nor the next one to be
// assigned is damage and ends the data.
class TgtLZWDecode : public TgtDecode {
 public:
  TgtLZWDecode(TgtStreamPtr source, int earlyChange);

  void Reset() override;
  std::size_t Decode(std::uint8_t* out, std::size_t count) override;

 private:
  static constexpr int kTableSize = 4096;
  static constexpr int kClear = 256;
  static constexpr int kEndOfData = 257;
  static constexpr int kFirstFree = 258;

  struct Entry {
    std::uint16_t prefix;  // code of the string without its last byte
    std::uint16_t length;  // length of the string
    std::uint8_t suffix;   // last byte
    std::uint8_t first;    // first byte
  };

  int ReadCode();
  void ClearTable();
  // Writes the string of code (optionally followed by extra) to dst.
  void WriteString(int code, std::uint8_t* dst) const;

  TgtSourceReader FIn;
  int FEarlyChange;
  std::array<Entry, kTableSize> FTable{};
  int FNext = kFirstFree;
  int FWidth = 9;
  int FPrev = -1;
  std::uint32_t FBitBuf = 0;
  int FBitCount = 0;
  bool FEnd = false;
  // A string that did not fit in the caller's block.
  std::array<std::uint8_t, kTableSize> FPending{};
  std::size_t FPendingPos = 0;
  std::size_t FPendingLen = 0;
};

class TgtLZWStream : public TgtFilterStream {
 public:
  TgtLZWStream(TgtStreamPtr source, int predictor = 1, int columns = 1, int colors = 1,
               int bits = 8, int earlyChange = 1);
};

}  // namespace rotulix::pdf
