#pragma once

#include <cstdint>
#include <optional>

#include "pdf/bytes/Stream.h"

namespace rotulix::pdf {

// Where the data of a stream ends, as found after its start.
struct TgtStreamBoundary {
  enum class Kind {
    kEndstream,     // the "endstream" keyword
    kEndobj,        // "endobj" with no "endstream" before it
    kObjectHeader,  // the next object's "N G obj", with neither keyword before it
  };
  Kind kind;
  std::int64_t offset;  // first byte of the keyword or header
};

// The first end of stream data at or after from in the base stream: an
// "endstream", or, when a stream lacks it, the "endobj" or next object
// header that closes the object anyway. The search reads block by block and
// never goes past that boundary, so a stream without "endstream" costs the
// distance to its own object's end, not to the end of the file. Nothing
// when the file ends first.
std::optional<TgtStreamBoundary> FindStreamBoundary(TgtBaseStream& base, std::int64_t from);

// What stands at offset after at most a few end-of-line or blank bytes:
// "endstream" or "endobj" (a stream's Length can then be trusted), or
// nothing.
std::optional<TgtStreamBoundary::Kind> KeywordFollows(TgtBaseStream& base, std::int64_t offset);

// Length of stream data running from dataStart up to a boundary at
// boundaryOffset: an end of line (CR LF or LF) just before it belongs to the
// syntax, not the data; a lone CR stays in the data.
std::int64_t DataLengthBefore(TgtBaseStream& base, std::int64_t dataStart,
                              std::int64_t boundaryOffset);

}  // namespace rotulix::pdf
