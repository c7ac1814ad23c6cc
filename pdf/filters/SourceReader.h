#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdf/bytes/Stream.h"

namespace rotulix::pdf {

// Reads a decoder's source in blocks, so that decoders take their input bytes
// from a plain buffer instead of one virtual call per byte. Decoders that
// want whole blocks (inflate) use Data/Available/Consume; the others use the
// inline Get.
class TgtSourceReader {
 public:
  static constexpr std::size_t kDefaultBlock = 64 * 1024;

  // Raises ExInvalidStream when source is missing.
  explicit TgtSourceReader(TgtStreamPtr source, std::size_t blockSize = kDefaultBlock);

  // Rewinds the source and forgets the buffered bytes.
  void Reset();

  int Get() {
    if (FPos < FEnd) return FBuf[FPos++];
    return Refill() ? FBuf[FPos++] : -1;
  }
  int Look() {
    if (FPos < FEnd) return FBuf[FPos];
    return Refill() ? FBuf[FPos] : -1;
  }

  const std::uint8_t* Data() const { return FBuf.data() + FPos; }
  std::size_t Available() const { return FEnd - FPos; }
  void Consume(std::size_t n) { FPos += n; }
  // Reads the next block when the buffer is used up. False at the end of the
  // source.
  bool Refill();
  // Drops the buffer when the decoder needs no more input (its data has
  // ended before its source did); reading again needs a Reset.
  void Release();

  TgtStream& Source() { return *FSource; }
  const TgtStreamPtr& SourcePtr() const { return FSource; }

 private:
  TgtStreamPtr FSource;
  std::size_t FBlockSize;
  std::vector<std::uint8_t> FBuf;
  std::size_t FPos = 0;
  std::size_t FEnd = 0;
  bool FAtEnd = false;
};

}  // namespace rotulix::pdf
