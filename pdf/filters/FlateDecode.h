#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdf/filters/Decode.h"
#include "pdf/filters/FilterStream.h"
#include "pdf/filters/SourceReader.h"

namespace rotulix::pdf {

// Inflates zlib-format data. The two-byte zlib header is checked here and the
// deflate data is then handed to zlib as raw deflate, so the Adler-32 trailer
// is never read or checked.
//
// Damage ends the data quietly: everything inflated before the damage is
// delivered. A stored block whose NLEN does not match LEN is taken at its LEN
// (some writers leave NLEN wrong); zlib refuses such a block, so the decoder
// copies it itself and restarts zlib after it with the window primed.
class TgtFlateDecode : public TgtDecode {
 public:
  // Raises ExInvalidStream when source is missing, ExOutofMemory when zlib
  // cannot allocate its state.
  explicit TgtFlateDecode(TgtStreamPtr source);
  ~TgtFlateDecode() override;

  void Reset() override;
  std::size_t Decode(std::uint8_t* out, std::size_t count) override;

  // Whether a zlib header byte pair is acceptable: deflate method, a multiple
  // of 31, and no preset dictionary.
  static bool IsValidHeader(int first, int second);

 private:
  // Takes over after zlib refused a stored block's lengths. Returns false
  // when the block cannot be recovered.
  // callOut/callProduced: what the failing inflate call wrote, needed when
  // zlib has not yet set up its window.
  bool BeginStoredBlock(const std::uint8_t* callOut, std::size_t callProduced);
  std::size_t CopyStored(std::uint8_t* out, std::size_t count);
  void RestartAfterStored();
  void ReleaseInflater();
  // Keeps the last four input bytes consumed: when zlib refuses a stored
  // block they are its LEN and NLEN.
  void RememberTail(const std::uint8_t* consumed, std::size_t count);

  TgtSourceReader FIn;
  z_stream FZ{};
  bool FZReady = false;
  bool FEnd = true;
  // Recovery of a stored block with a bad NLEN.
  std::uint8_t FTail[4] = {0, 0, 0, 0};
  std::size_t FTailLen = 0;
  std::size_t FStoredLeft = 0;
  bool FInStored = false;
  bool FStoredIsLast = false;
  std::vector<std::uint8_t> FWindow;
};

// The stream of a /FlateDecode filter, with its optional predictor.
class TgtFlateStream : public TgtFilterStream {
 public:
  TgtFlateStream(TgtStreamPtr source, int bits = 8, int colors = 1, int columns = 1,
                 int predictor = 1);
};

}  // namespace rotulix::pdf
