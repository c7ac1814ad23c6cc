#pragma once

#include <cstdint>
#include <optional>

#include "pdf/core/Stream.h"

namespace rotulix::pdf {

// Offset of the first "endstream" at or after from in the base stream's
// data, searched block by block (the rest of the file is never copied into
// memory); nothing when there is none.
std::optional<std::int64_t> FindEndstream(TgtBaseStream& base, std::int64_t from);

// True when the bytes at offset, after at most a few end-of-line or blank
// bytes, are "endstream": a stream's Length can then be trusted.
bool EndstreamFollows(TgtBaseStream& base, std::int64_t offset);

// Length of stream data running from dataStart up to an "endstream" at
// keywordOffset: an end of line (CR LF or LF) just before the keyword
// belongs to the syntax, not the data; a lone CR stays in the data.
std::int64_t DataLengthBefore(TgtBaseStream& base, std::int64_t dataStart,
                              std::int64_t keywordOffset);

}  // namespace rotulix::pdf
