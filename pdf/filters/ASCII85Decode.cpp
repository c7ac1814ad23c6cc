/*
 * Decodes base-85 text on demand, collecting digits in FGroup and queueing decoded bytes in FOut.
 * Both survive between Decode calls, so a group may straddle two input blocks or two output
 * requests. FEnd stops further input, and Reset clears all this state to start again.
 */
#include "pdf/filters/ASCII85Decode.h"

#include "pdf/filters/CharClass.h"

namespace rotulix::pdf {

TgtASCII85Decode::TgtASCII85Decode(TgtStreamPtr source) : FIn(std::move(source), 16 * 1024) {}

void TgtASCII85Decode::Reset() {
  FIn.Reset();
  FCount = 0;
  FOutPos = FOutLen = 0;
  FStarted = false;
  FEnd = false;
}

bool TgtASCII85Decode::EmitGroup(std::uint64_t value, int n) {
  if (value > 0xFFFFFFFFull) return false;
  for (int i = 0; i < n; ++i) FOut[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  FOutPos = 0;
  FOutLen = n;
  return true;
}

std::size_t TgtASCII85Decode::Decode(std::uint8_t* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    // Queued bytes go out before more input is read, so EmitGroup never overwrites undelivered
    // ones.
    if (FOutPos < FOutLen) {
      out[done++] = FOut[FOutPos++];
      continue;
    }
    if (FEnd) break;
    int c = FIn.Get();
    if (!FStarted) {
      FStarted = true;
      // Some writers keep PostScript's "<~" opening delimiter in the stream
      // data; it cannot start valid data, so it is skipped.
      while (c >= 0 && IsPDFWhiteSpace(c)) c = FIn.Get();
      if (c == '<' && FIn.Look() == '~') {
        FIn.Get();
        c = FIn.Get();
      }
    }
    if (c >= 0 && IsPDFWhiteSpace(c)) continue;
    if (c == 'z' && FCount == 0) {
      EmitGroup(0, 4);
      continue;
    }
    if (c >= '!' && c <= 'u') {
      FGroup[FCount++] = static_cast<std::uint8_t>(c - '!');
      if (FCount == 5) {
        // Five digits can reach 85^5 - 1, above 32 bits, hence the 64-bit sum and EmitGroup's
        // range check.
        std::uint64_t value = 0;
        for (int i = 0; i < 5; ++i) value = value * 85 + FGroup[i];
        FCount = 0;
        if (!EmitGroup(value, 4)) FEnd = true;
      }
      continue;
    }
    FEnd = true;
    if (c < 0 || c == '~') {
      // A final partial group: pad with "u" (84), keep n - 1 bytes.
      if (FCount >= 2) {
        std::uint64_t value = 0;
        // For example, "5s" gives digits 20 and 82; padded with three 84s the value is 1094984874,
        // whose top byte is 0x41.
        for (int i = 0; i < 5; ++i) value = value * 85 + (i < FCount ? FGroup[i] : 84);
        EmitGroup(value, FCount - 1);
      }
    }
    // A lone leftover digit is dropped, as it cannot make a whole byte.
    FCount = 0;
  }
  return done;
}

TgtASCII85Stream::TgtASCII85Stream(TgtStreamPtr source)
    : TgtFilterStream(source, std::make_unique<TgtASCII85Decode>(source)) {}

}  // namespace rotulix::pdf
