/*
 * Default writes ignore their arguments, so subclasses override only the directions they support.
 */
#include "pdf/filters/Encode.h"

namespace rotulix::pdf {

std::size_t TgtEncode::Write(TgtStream&, std::size_t) {
  return 0;
}

std::size_t TgtEncode::Write(const std::uint8_t*, std::size_t) {
  return 0;
}

}  // namespace rotulix::pdf
