// Feeds arbitrary bytes to whole-document loading (cross-reference reading,
// repair, object streams, the page tree) and saving.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rotulix::fuzz::LoadAndSaveDocument(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
