/*
 * Expands LZW codes into bytes, as many at a time as the caller has room for. Decode first hands
 * out the rest of a string that did not fit earlier, then reads a code, writes its string and
 * defines the next table entry from the previous string plus the first byte of the new one. Input,
 * bit buffer, table and pending string depend on each other, so Reset puts them all back together.
 */
#include "pdf/filters/LZWDecode.h"

#include <algorithm>
#include <cstring>

namespace rotulix::pdf {

TgtLZWDecode::TgtLZWDecode(TgtStreamPtr source, int earlyChange)
    : FIn(std::move(source), 16 * 1024), FEarlyChange(earlyChange != 0 ? 1 : 0) {
  // The literals are written once: ClearTable only moves FNext back, and older entries become
  // unreachable because codes are checked against FNext.
  for (int i = 0; i < 256; ++i) {
    FTable[i] = Entry{0, 1, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)};
  }
}

void TgtLZWDecode::ClearTable() {
  FNext = kFirstFree;
  FWidth = 9;
  FPrev = -1;
}

void TgtLZWDecode::Reset() {
  FIn.Reset();
  ClearTable();
  FBitBuf = 0;
  FBitCount = 0;
  FEnd = false;
  FPendingPos = FPendingLen = 0;
}

int TgtLZWDecode::ReadCode() {
  while (FBitCount < FWidth) {
    const int c = FIn.Get();
    if (c < 0) return -1;
    FBitBuf = (FBitBuf << 8) | static_cast<std::uint32_t>(c);
    FBitCount += 8;
  }
  // Codes straddle bytes: with bytes 0x80 0x0B and width 9, the top nine bits give 256 and the
  // remaining 7 stay in FBitBuf for the next code.
  FBitCount -= FWidth;
  return static_cast<int>((FBitBuf >> FBitCount) & ((1u << FWidth) - 1));
}

void TgtLZWDecode::WriteString(int code, std::uint8_t* dst) const {
  // The prefix chain runs from the last byte to the first, so dst is filled backwards.
  for (int i = FTable[code].length - 1; i >= 0; --i) {
    dst[i] = FTable[code].suffix;
    code = FTable[code].prefix;
  }
}

std::size_t TgtLZWDecode::Decode(std::uint8_t* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    if (FPendingPos < FPendingLen) {
      const std::size_t n = std::min(FPendingLen - FPendingPos, count - done);
      std::memcpy(out + done, FPending.data() + FPendingPos, n);
      FPendingPos += n;
      done += n;
      continue;
    }
    if (FEnd) break;
    const int code = ReadCode();
    if (code < 0 || code == kEndOfData) {
      FEnd = true;
      break;
    }
    if (code == kClear) {
      ClearTable();
      continue;
    }
    std::size_t length = 0;
    std::uint8_t* dst = nullptr;
    if (FPrev < 0) {
      // First code after a clear: only a literal makes sense.
      if (code >= 256) {
        FEnd = true;
        break;
      }
      length = 1;
    } else if (code < FNext) {
      length = FTable[code].length;
    } else if (code == FNext && FNext < kTableSize) {
      // The string being defined by this very code: previous + its first byte.
      length = static_cast<std::size_t>(FTable[FPrev].length) + 1;
    } else {
      FEnd = true;
      break;
    }
    // Strings grow by one byte per entry and stay shorter than kTableSize, so FPending can hold
    // whichever one does not fit.
    dst = (count - done >= length) ? out + done : FPending.data();
    if (code == FNext) {
      WriteString(FPrev, dst);
      dst[length - 1] = FTable[FPrev].first;
    } else {
      WriteString(code, dst);
    }
    if (FPrev >= 0 && FNext < kTableSize) {
      const std::uint8_t first = (code == FNext) ? FTable[FPrev].first : FTable[code].first;
      FTable[FNext] =
          Entry{static_cast<std::uint16_t>(FPrev),
                static_cast<std::uint16_t>(FTable[FPrev].length + 1), first, FTable[FPrev].first};
      ++FNext;
      const int next = FNext + FEarlyChange;
      // With FEarlyChange 1, defining entry 510 makes next 512, so the following code has 10 bits;
      // with 0 that happens one entry later.
      FWidth = next >= 2048 ? 12 : next >= 1024 ? 11 : next >= 512 ? 10 : 9;
    }
    FPrev = code;
    if (dst == FPending.data()) {
      FPendingPos = 0;
      FPendingLen = length;
    } else {
      done += length;
    }
  }
  return done;
}

TgtLZWStream::TgtLZWStream(TgtStreamPtr source, int predictor, int columns, int colors, int bits,
                           int earlyChange)
    : TgtFilterStream(source, std::make_unique<TgtLZWDecode>(source, earlyChange)) {
  SetPredictor(predictor, columns, colors, bits);
}

}  // namespace rotulix::pdf
