#include "pdf/filters/Predictor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

namespace {

constexpr std::size_t kInputBlock = 16 * 1024;

// Paeth predictor from PNG; on ties the left neighbour wins, then the upper.
inline std::uint8_t Paeth(int left, int up, int upLeft) {
  // Worked in int so that nothing wraps at 256. With left 10, up 20 and upLeft 15, p is 15 and the
  // distances are 5, 5 and 0, so upLeft is chosen.
  const int p = left + up - upLeft;
  const int pa = std::abs(p - left);
  const int pb = std::abs(p - up);
  const int pc = std::abs(p - upLeft);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(left);
  if (pb <= pc) return static_cast<std::uint8_t>(up);
  return static_cast<std::uint8_t>(upLeft);
}

// Components of up to 32 bits, packed most significant bit first.
std::uint32_t GetBits(const std::uint8_t* data, std::uint64_t bitPos, int bits) {
  // A 32-bit component that starts inside a byte touches five bytes, hence the 64-bit accumulator.
  // For bitPos 5 and bits 4, two bytes are read and shifted right by 16 - 4 - 5 = 7. No byte
  // beyond the component is read, which matters at the end of a row.
  std::uint64_t value = 0;
  int have = 0;
  std::size_t byte = static_cast<std::size_t>(bitPos >> 3);
  int skip = static_cast<int>(bitPos & 7);
  while (have < bits + skip) {
    value = (value << 8) | data[byte++];
    have += 8;
  }
  value >>= (have - bits - skip);
  return static_cast<std::uint32_t>(value & ((std::uint64_t{1} << bits) - 1));
}

// Only the component's own bits change, because its neighbours may share the byte.
void PutBits(std::uint8_t* data, std::uint64_t bitPos, int bits, std::uint32_t value) {
  for (int i = 0; i < bits; ++i) {
    const std::uint64_t pos = bitPos + static_cast<std::uint64_t>(i);
    const auto mask = static_cast<std::uint8_t>(0x80u >> (pos & 7));
    const bool set = (value >> (bits - 1 - i)) & 1u;
    if (set) {
      data[pos >> 3] |= mask;
    } else {
      data[pos >> 3] &= static_cast<std::uint8_t>(~mask);
    }
  }
}

}  // namespace

TgtStreamPredictor::TgtStreamPredictor(TgtDecode& raw, int predictor, int columns, int colors,
                                       int bits)
    : FStream(raw), FPredictor(predictor), FWidth(columns), FComps(colors), FBits(bits) {
  if (FWidth <= 0 || FComps <= 0 || FBits <= 0) return;
  const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
  const std::int64_t values = std::int64_t{FWidth} * FComps;
  // Dividing the limit keeps the check itself from overflowing; past it, values * FBits fits in 32
  // bits.
  if (values > limit / FBits) return;
  FValues = values;
  // Both sizes round up to whole bytes. Ten columns of one 1-bit component give 1 pixel byte and 1
  // + 2 = 3 row bytes; three 8-bit components give 3 and 3 + 30 = 33.
  const std::int64_t pixBytes = (std::int64_t{FComps} * FBits + 7) / 8;
  const std::int64_t rowBytes = pixBytes + (values * FBits + 7) / 8;
  if (rowBytes > kMaxRowBytes) return;
  FPixBytes = static_cast<std::size_t>(pixBytes);
  FRowBytes = static_cast<std::size_t>(rowBytes);
  try {
    FLine.assign(FRowBytes, 0);
    FPrevLine.assign(FRowBytes, 0);
    FIn.resize(kInputBlock);
  } catch (const std::bad_alloc&) {
    throw ExOutofMemory();
  }
  FOk = true;
}

void TgtStreamPredictor::Reset() {
  std::fill(FLine.begin(), FLine.end(), std::uint8_t{0});
  // The first row has no row above it, so its upper neighbours have to read as zero.
  std::fill(FPrevLine.begin(), FPrevLine.end(), std::uint8_t{0});
  FLineIndex = FLineEnd = 0;
  FInPos = FInEnd = 0;
  FIsEOF = false;
  FRawEOF = false;
}

std::size_t TgtStreamPredictor::ReadRaw(std::uint8_t* dst, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    if (FInPos < FInEnd) {
      const std::size_t n = std::min(FInEnd - FInPos, count - done);
      std::memcpy(dst + done, FIn.data() + FInPos, n);
      FInPos += n;
      done += n;
      continue;
    }
    if (FRawEOF) break;
    // FIn is empty at this point, so a large request can be decoded straight into dst without
    // bytes getting out of order.
    if (count - done >= FIn.size()) {
      const std::size_t got = FStream.Decode(dst + done, count - done);
      if (got == 0) FRawEOF = true;
      done += got;
    } else {
      FInPos = 0;
      FInEnd = FStream.Decode(FIn.data(), FIn.size());
      if (FInEnd == 0) FRawEOF = true;
    }
  }
  return done;
}

int TgtStreamPredictor::ReadRawChar() {
  std::uint8_t c = 0;
  return ReadRaw(&c, 1) == 1 ? c : -1;
}

bool TgtStreamPredictor::NextRow() {
  const std::size_t dataBytes = FRowBytes - FPixBytes;
  // For 10 and above the method comes from the tag byte in front of each row, not from FPredictor,
  // so rows may differ.
  if (FPredictor >= 10) {
    const int tag = ReadRawChar();
    if (tag < 0) return false;
    // The row just delivered becomes the upper row, and the older one is overwritten. The swap
    // waits until a tag has been read. A tag with no data behind it gives an empty row and still
    // returns true; the next call then finds the end.
    FLine.swap(FPrevLine);
    const std::size_t got = ReadRaw(FLine.data() + FPixBytes, dataBytes);
    DecodePNGRow(tag, got);
    FLineEnd = FPixBytes + got;
  } else {
    const std::size_t got = ReadRaw(FLine.data() + FPixBytes, dataBytes);
    if (got == 0) return false;
    if (FPredictor == 2) DecodeTIFFRow(got);
    FLineEnd = FPixBytes + got;
  }
  FLineIndex = FPixBytes;
  return true;
}

void TgtStreamPredictor::DecodePNGRow(int tag, std::size_t length) {
  // Going left to right in place means that line[i - pb] is already decoded. With one byte per
  // pixel, Sub turns 5 3 2 into 5 8 10.
  std::uint8_t* line = FLine.data();
  const std::uint8_t* up = FPrevLine.data();
  const std::size_t pb = FPixBytes;
  const std::size_t end = pb + length;
  switch (tag) {
    case 1:  // Sub
      for (std::size_t i = pb; i < end; ++i)
        line[i] = static_cast<std::uint8_t>(line[i] + line[i - pb]);
      break;
    case 2:  // Up
      for (std::size_t i = pb; i < end; ++i) line[i] = static_cast<std::uint8_t>(line[i] + up[i]);
      break;
    case 3:  // Average
      for (std::size_t i = pb; i < end; ++i)
        line[i] = static_cast<std::uint8_t>(line[i] + ((line[i - pb] + up[i]) >> 1));
      break;
    case 4:  // Paeth
      for (std::size_t i = pb; i < end; ++i)
        line[i] = static_cast<std::uint8_t>(line[i] + Paeth(line[i - pb], up[i], up[i - pb]));
      break;
    default:  // 0 (None) and unknown tags: the row as it stands
      break;
  }
}

void TgtStreamPredictor::DecodeTIFFRow(std::size_t length) {
  std::uint8_t* line = FLine.data();
  const std::size_t pb = FPixBytes;
  const std::size_t end = pb + length;
  // Bytes missing from a truncated row count as zero, so the carries into the
  // bytes that did arrive are well defined.
  std::fill(FLine.begin() + static_cast<std::ptrdiff_t>(end), FLine.end(), std::uint8_t{0});
  if (FBits == 8) {
    // The leading zero bytes make the first pixel its own sum.
    const std::size_t dist = static_cast<std::size_t>(FComps);
    for (std::size_t i = pb; i < end; ++i)
      line[i] = static_cast<std::uint8_t>(line[i] + line[i - dist]);
    return;
  }
  if (FBits == 16) {
    const std::size_t dist = 2 * static_cast<std::size_t>(FComps);
    // Samples are big-endian and added whole, since adding the bytes separately would lose the
    // carry: 0x01FF + 0x0001 is 0x0200. The loop runs to FRowBytes so that a sample cut in half is
    // still summed; FLineEnd keeps the filler from being delivered.
    for (std::size_t i = pb; i + 1 < FRowBytes; i += 2) {
      const unsigned sum =
          ((line[i] << 8) | line[i + 1]) + ((line[i - dist] << 8) | line[i + 1 - dist]);
      line[i] = static_cast<std::uint8_t>(sum >> 8);
      line[i + 1] = static_cast<std::uint8_t>(sum);
    }
    return;
  }
  if (FBits > 32) return;  // no arithmetic is defined for such components
  // 1, 2, 4 and odd widths: unpack, add modulo 2^bits, repack. For one bit
  // this is the exclusive-or of each sample with its left neighbour.
  std::uint8_t* data = line + pb;
  const std::uint64_t mask = (std::uint64_t{1} << FBits) - 1;
  const auto comps = static_cast<std::uint64_t>(FComps);
  const auto bits = static_cast<std::uint64_t>(FBits);
  // The first pixel stands as it is. Each sum is written back before it serves as a left
  // neighbour: for one 4-bit component, 0x9A becomes 0x93, as (10 + 9) & 15 is 3.
  for (std::uint64_t k = comps; k < static_cast<std::uint64_t>(FValues); ++k) {
    const std::uint64_t value = GetBits(data, k * bits, FBits);
    const std::uint64_t left = GetBits(data, (k - comps) * bits, FBits);
    PutBits(data, k * bits, FBits, static_cast<std::uint32_t>((value + left) & mask));
  }
}

std::size_t TgtStreamPredictor::Decode(std::uint8_t* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    if (FLineIndex < FLineEnd) {
      const std::size_t n = std::min(FLineEnd - FLineIndex, count - done);
      std::memcpy(out + done, FLine.data() + FLineIndex, n);
      FLineIndex += n;
      done += n;
      continue;
    }
    if (FIsEOF) break;
    // The loop goes round again even if the new row is empty, so a result shorter than count means
    // the data has ended.
    if (!NextRow()) FIsEOF = true;
  }
  return done;
}

}  // namespace rotulix::pdf
