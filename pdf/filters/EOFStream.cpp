/*
 * Rejects a null source at construction, since the forwarding methods dereference FStream
 * unchecked.
 */
#include "pdf/filters/EOFStream.h"

#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

TgtEOFStream::TgtEOFStream(TgtStreamPtr source) : FStream(std::move(source)) {
  if (!FStream) throw ExInvalidStream();
}

}  // namespace rotulix::pdf
