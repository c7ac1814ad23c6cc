#pragma once

namespace rotulix::pdf {

// The six PDF whitespace characters: NUL, tab, line feed, form feed,
// carriage return and space. The text decoders skip them.
inline bool IsPDFWhiteSpace(int c) {
  return c == 0x20 || c == 0x0A || c == 0x0D || c == 0x09 || c == 0x0C || c == 0x00;
}

}  // namespace rotulix::pdf
