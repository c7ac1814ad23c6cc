/*
 * Rejects a null source at construction, since Reset and Decode dereference FSource unchecked.
 */
#include "pdf/filters/CopyDecode.h"

#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

TgtCopyDecode::TgtCopyDecode(TgtStreamPtr source) : FSource(std::move(source)) {
  if (!FSource) throw ExInvalidStream();
}

}  // namespace rotulix::pdf
