// Feeds arbitrary bytes to the parser (objects, streams and their filter
// chains) and, separately, through a filter chain chosen by the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rotulix::fuzz::ParseAllObjects(std::string(reinterpret_cast<const char*>(data), size));
  rotulix::fuzz::DecodeThroughFilterChain(data, size);
  return 0;
}
