#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rotulix::pdf {

// Encodes black-and-white rows as CCITT facsimile data, as the
// CCITTFaxDecode filter reads it with its default parameters (BlackIs1
// false, EncodedByteAlign false, EndOfLine false, EndOfBlock true) and the
// given K and Columns:
//   K = 0:  ITU-T T.4 one-dimensional coding (Group 3), closed by the
//           return-to-control sequence of six end-of-line codes;
//   K < 0:  ITU-T T.6 two-dimensional coding (Group 4), closed by the
//           end-of-facsimile-block (two end-of-line codes).
// The last byte is padded with zero bits.
class TgtCCITTFaxEncoder {
 public:
  TgtCCITTFaxEncoder(int columns, int k);

  // One row of columns pixels, one byte per pixel, non-zero for black.
  void EncodeRow(const std::uint8_t* black);
  // Ends the block and hands out the data; the encoder is spent.
  std::string Finish();

 private:
  void PutBits(const char* bits);
  void PutRun(int length, bool black);
  void EncodeRow1D(const std::vector<std::uint8_t>& row);
  void EncodeRow2D(const std::vector<std::uint8_t>& row);

  int FColumns;
  int FK;
  std::vector<std::uint8_t> FReference;  // previous row, all white at first
  std::string FOut;
  std::uint8_t FByte = 0;
  int FBitCount = 0;
};

}  // namespace rotulix::pdf
