/*
 * Sets glibc's trim threshold to 64 MiB and its top padding to 16 MiB; elsewhere it does nothing.
 */
#include "platform/HeapTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rotulix::platform {

void TuneHeapForDocumentWork() {
#if defined(__GLIBC__)
  constexpr int kTrimThreshold = 64 << 20;
  constexpr int kTopPad = 16 << 20;
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
  mallopt(M_TOP_PAD, kTopPad);
#endif
}

}  // namespace rotulix::platform
