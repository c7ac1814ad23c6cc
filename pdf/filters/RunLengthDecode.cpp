/*
 * Expands run-length data as a small state machine: a length byte arms either a pending copy or a
 * pending repeat, and Decode drains that run before it reads another length. Both counters are
 * members, so a run cut short by a full output buffer resumes on the next call.
 */
#include "pdf/filters/RunLengthDecode.h"

#include <algorithm>
#include <cstring>

namespace rotulix::pdf {

TgtRunLengthDecode::TgtRunLengthDecode(TgtStreamPtr source) : FIn(std::move(source), 16 * 1024) {}

void TgtRunLengthDecode::Reset() {
  FIn.Reset();
  FCopyLeft = FRepeatLeft = 0;
  FEnd = false;
}

std::size_t TgtRunLengthDecode::Decode(std::uint8_t* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    if (FRepeatLeft > 0) {
      const std::size_t n = std::min(FRepeatLeft, count - done);
      std::memset(out + done, FRepeatByte, n);
      FRepeatLeft -= n;
      done += n;
      continue;
    }
    if (FCopyLeft > 0) {
      if (FIn.Available() == 0 && !FIn.Refill()) {
        // The input stopped inside a literal run.
        FCopyLeft = 0;
        FEnd = true;
        break;
      }
      // Bounded by the run, the room in out and the buffered block, so a run that spans blocks
      // takes several passes.
      const std::size_t n = std::min({FCopyLeft, count - done, FIn.Available()});
      std::memcpy(out + done, FIn.Data(), n);
      FIn.Consume(n);
      FCopyLeft -= n;
      done += n;
      continue;
    }
    if (FEnd) break;
    const int length = FIn.Get();
    if (length < 0 || length == 128) {
      FEnd = true;
    } else if (length < 128) {
      FCopyLeft = static_cast<std::size_t>(length) + 1;
    } else {
      const int value = FIn.Get();
      if (value < 0) {
        FEnd = true;
      } else {
        FRepeatByte = static_cast<std::uint8_t>(value);
        // 129 gives 128 copies and 255 gives 2, so a repeat is never empty.
        FRepeatLeft = static_cast<std::size_t>(257 - length);
      }
    }
  }
  return done;
}

TgtRunLengthStream::TgtRunLengthStream(TgtStreamPtr source)
    : TgtFilterStream(source, std::make_unique<TgtRunLengthDecode>(source)) {}

}  // namespace rotulix::pdf
