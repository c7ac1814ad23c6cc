/*
 * Turns hexadecimal text into bytes, two digits at a time, through NextDigitChar and HexValue.
 * FEnd is the only decoding state besides the reader, because a pair is always finished within one
 * Decode call.
 */
#include "pdf/filters/ASCIIHexDecode.h"

#include "pdf/filters/CharClass.h"

namespace rotulix::pdf {

namespace {

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Damage does not stop decoding: "G1" becomes 0x01.
  return 0;
}

}  // namespace

TgtASCIIHexDecode::TgtASCIIHexDecode(TgtStreamPtr source) : FIn(std::move(source), 16 * 1024) {}

void TgtASCIIHexDecode::Reset() {
  FIn.Reset();
  FEnd = false;
}

int TgtASCIIHexDecode::NextDigitChar() {
  int c = FIn.Get();
  while (c >= 0 && IsPDFWhiteSpace(c)) c = FIn.Get();
  return c;
}

std::size_t TgtASCIIHexDecode::Decode(std::uint8_t* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count && !FEnd) {
    const int high = NextDigitChar();
    if (high < 0 || high == '>') {
      FEnd = true;
      break;
    }
    const int low = NextDigitChar();
    if (low < 0 || low == '>') {
      FEnd = true;
      // The lone digit is the high half, so "7>" gives 0x70.
      out[done++] = static_cast<std::uint8_t>(HexValue(high) << 4);
      break;
    }
    out[done++] = static_cast<std::uint8_t>((HexValue(high) << 4) | HexValue(low));
  }
  return done;
}

// The source is copied, not moved, because stream and decoder both need it.
TgtASCIIHexStream::TgtASCIIHexStream(TgtStreamPtr source)
    : TgtFilterStream(source, std::make_unique<TgtASCIIHexDecode>(source)) {}

}  // namespace rotulix::pdf
