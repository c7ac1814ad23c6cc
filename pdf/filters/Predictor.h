#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdf/filters/Decode.h"

namespace rotulix::pdf {

// Undoes the row predictors of Flate and LZW data: PNG (Predictor 10 and
// above, one filter-type tag per row) and TIFF predictor 2. Any other value
// passes rows through unchanged.
//
// The predictor pulls the decoder's bytes in blocks and keeps two rows: the
// one being decoded and the one above it. Each row buffer starts with
// FPixBytes zero bytes, the left neighbours of the first pixel.
class TgtStreamPredictor : public TgtDecode {
 public:
  // Rows larger than this are not believable in a PDF stream; such
  // parameters make the predictor unusable instead of allocating them.
  static constexpr std::int64_t kMaxRowBytes = 16 * 1024 * 1024;

  // raw is the decoder whose output this predictor reads; it must outlive
  // the predictor. Raises ExOutofMemory when the rows cannot be allocated.
  TgtStreamPredictor(TgtDecode& raw, int predictor, int columns, int colors, int bits);

  // Usable only when columns, colours and bits are positive, their product
  // fits a signed 32-bit value and a row stays within kMaxRowBytes.
  bool IsOk() const { return FOk; }

  // Forgets the rows and the buffered input. Does not reset the decoder: the
  // filter stream resets both.
  void Reset() override;
  std::size_t Decode(std::uint8_t* out, std::size_t count) override;
  // The next byte of the decoder's output, before prediction; -1 at the end.
  int ReadRawChar();

  std::size_t RowBytes() const { return FRowBytes; }
  std::size_t PixBytes() const { return FPixBytes; }

 private:
  std::size_t ReadRaw(std::uint8_t* dst, std::size_t count);
  bool NextRow();
  void DecodePNGRow(int tag, std::size_t length);
  void DecodeTIFFRow(std::size_t length);

  TgtDecode& FStream;
  int FPredictor;
  int FWidth;
  int FComps;
  int FBits;
  std::int64_t FValues = 0;
  std::size_t FPixBytes = 0;
  std::size_t FRowBytes = 0;
  std::vector<std::uint8_t> FLine;
  std::vector<std::uint8_t> FPrevLine;
  std::size_t FLineIndex = 0;
  std::size_t FLineEnd = 0;
  bool FOk = false;
  bool FIsEOF = false;

  std::vector<std::uint8_t> FIn;
  std::size_t FInPos = 0;
  std::size_t FInEnd = 0;
  bool FRawEOF = false;
};

}  // namespace rotulix::pdf
