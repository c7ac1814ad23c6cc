#include "pdf/filters/FlateDecode.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/filters/FlateEncode.h"

namespace rotulix::pdf {

namespace {

constexpr std::size_t kWindowSize = 32 * 1024;

// zlib's text for a stored block whose NLEN is not the complement of LEN; it
// has not changed since zlib 1.0.
constexpr const char* kStoredLengthsMessage = "invalid stored block lengths";

inline uInt ClampToUInt(std::size_t n) {
  return static_cast<uInt>(std::min<std::size_t>(n, UINT_MAX));
}

}  // namespace

TgtFlateDecode::TgtFlateDecode(TgtStreamPtr source) : FIn(std::move(source)) {}

TgtFlateDecode::~TgtFlateDecode() {
  if (FZReady) inflateEnd(&FZ);
}

bool TgtFlateDecode::IsValidHeader(int first, int second) {
  if (first < 0 || second < 0) return false;
  if ((first & 0x0F) != 8) return false;
  if (((first << 8) | second) % 31 != 0) return false;
  return (second & 0x20) == 0;
}

void TgtFlateDecode::Reset() {
  FIn.Reset();
  // zlib's state is made on the first read: a document holds many streams
  // that are never decoded. Raw deflate: the zlib header is checked by hand
  // and the trailer ignored.
  if (!FZReady) {
    if (inflateInit2(&FZ, -MAX_WBITS) != Z_OK) throw ExOutofMemory();
    FZReady = true;
  } else {
    inflateReset(&FZ);
  }
  FTailLen = 0;
  FStoredLeft = 0;
  FInStored = false;
  FWindow.clear();
  const int first = FIn.Get();
  const int second = FIn.Get();
  FEnd = !IsValidHeader(first, second);
}

void TgtFlateDecode::RememberTail(const std::uint8_t* consumed, std::size_t count) {
  if (count >= 4) {
    std::memcpy(FTail, consumed + count - 4, 4);
    FTailLen = 4;
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (FTailLen == 4) {
      std::memmove(FTail, FTail + 1, 3);
      FTailLen = 3;
    }
    FTail[FTailLen++] = consumed[i];
  }
}

std::size_t TgtFlateDecode::Decode(std::uint8_t* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count && !FEnd) {
    if (FInStored) {
      done += CopyStored(out + done, count - done);
      continue;
    }
    // A stream that stops before its final block just ends here.
    if (FIn.Available() == 0 && !FIn.Refill()) {
      FEnd = true;
      break;
    }
    const std::uint8_t* in = FIn.Data();
    std::uint8_t* callOut = out + done;
    FZ.next_in = const_cast<Bytef*>(in);
    FZ.avail_in = ClampToUInt(FIn.Available());
    FZ.next_out = callOut;
    FZ.avail_out = ClampToUInt(count - done);
    const uInt inBefore = FZ.avail_in;
    const uInt outBefore = FZ.avail_out;
    const int result = inflate(&FZ, Z_NO_FLUSH);
    const std::size_t consumed = inBefore - FZ.avail_in;
    const std::size_t produced = outBefore - FZ.avail_out;
    RememberTail(in, consumed);
    FIn.Consume(consumed);
    // Bytes inflated before an error are good: they stay delivered.
    done += produced;
    if (result == Z_STREAM_END) {
      FEnd = true;
    } else if (result == Z_OK || result == Z_BUF_ERROR) {
      if (consumed == 0 && produced == 0) FEnd = true;  // no progress possible
    } else if (result == Z_DATA_ERROR && FZ.msg != nullptr &&
               std::strcmp(FZ.msg, kStoredLengthsMessage) == 0 &&
               BeginStoredBlock(callOut, produced)) {
      // continue with the stored block's bytes
    } else {
      FEnd = true;
    }
  }
  if (FEnd) ReleaseInflater();
  return done;
}

// zlib's state (its window and tables, some 40 KB) and the input buffer go
// as soon as the data has ended: a merged document reads thousands of
// streams once each and keeps their objects until it is saved. Reset makes
// new ones.
void TgtFlateDecode::ReleaseInflater() {
  FIn.Release();
  if (!FZReady) return;
  inflateEnd(&FZ);
  FZReady = false;
}

bool TgtFlateDecode::BeginStoredBlock(const std::uint8_t* callOut, std::size_t callProduced) {
  // zlib read exactly LEN and NLEN (the header bits before them were dropped
  // at the byte boundary), so they are the last four bytes consumed.
  if (FTailLen < 4) return false;
  FStoredLeft = static_cast<std::size_t>(FTail[0]) | (static_cast<std::size_t>(FTail[1]) << 8);
  FStoredIsLast = (FZ.data_type & 64) != 0;
  FWindow.assign(kWindowSize, 0);
  uInt length = 0;
  if (inflateGetDictionary(&FZ, FWindow.data(), &length) != Z_OK) length = 0;
  FWindow.resize(length);
  if (length == 0 && callProduced > 0) {
    // zlib sets up its window only after a call that went well; before that
    // everything inflated so far is what the failing call wrote.
    const std::size_t keep = std::min(callProduced, kWindowSize);
    FWindow.assign(callOut + callProduced - keep, callOut + callProduced);
  }
  FInStored = true;
  if (FStoredLeft == 0) {
    FInStored = false;
    if (FStoredIsLast) {
      FEnd = true;
    } else {
      RestartAfterStored();
    }
  }
  return true;
}

std::size_t TgtFlateDecode::CopyStored(std::uint8_t* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count && FStoredLeft > 0) {
    if (FIn.Available() == 0 && !FIn.Refill()) {
      FEnd = true;
      FInStored = false;
      return done;
    }
    const std::size_t n = std::min({FIn.Available(), count - done, FStoredLeft});
    std::memcpy(out + done, FIn.Data(), n);
    FWindow.insert(FWindow.end(), FIn.Data(), FIn.Data() + n);
    FIn.Consume(n);
    FStoredLeft -= n;
    done += n;
  }
  if (FStoredLeft == 0) {
    FInStored = false;
    if (FStoredIsLast) {
      FEnd = true;
    } else {
      RestartAfterStored();
    }
  }
  return done;
}

void TgtFlateDecode::RestartAfterStored() {
  // The next block starts on a byte boundary: a fresh raw inflate, primed
  // with the last 32 KB of output so that back references still resolve.
  if (FWindow.size() > kWindowSize)
    FWindow.erase(FWindow.begin(), FWindow.end() - static_cast<std::ptrdiff_t>(kWindowSize));
  inflateReset(&FZ);
  if (!FWindow.empty() &&
      inflateSetDictionary(&FZ, FWindow.data(), static_cast<uInt>(FWindow.size())) != Z_OK) {
    FEnd = true;
  }
  FWindow.clear();
  FTailLen = 0;
}

TgtFlateStream::TgtFlateStream(TgtStreamPtr source, int bits, int colors, int columns,
                               int predictor)
    : TgtFilterStream(source, std::make_unique<TgtFlateDecode>(source),
                      std::make_unique<TgtFlateEncode>(source)) {
  SetPredictor(predictor, columns, colors, bits);
}

}  // namespace rotulix::pdf
