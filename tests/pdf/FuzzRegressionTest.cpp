// Replays every input the fuzzers ever found (and the hand-written hostile
// inputs below) through the same code the fuzzers drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/FuzzInputs.h"

namespace rotulix::fuzz {
namespace {

namespace fs = std::filesystem;

// A missing fixture directory makes directory_iterator throw, so the test fails instead of passing
// with nothing replayed. Subdirectories are not descended into.
std::vector<fs::path> RegressionInputs() {
  std::vector<fs::path> inputs;
  for (const auto& entry :
       fs::directory_iterator(fs::path(ROTULIX_FIXTURES_DIR) / "fuzz-regressions")) {
    if (entry.path().extension() != ".md") inputs.push_back(entry.path());
  }
  // Directory iteration order is unspecified; sorting gives each run the same replay order.
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// Nothing here is asserted: an input passes when all three calls return without crashing or
// throwing.
void Replay(const std::string& data) {
  LoadAndSaveDocument(data);
  ParseAllObjects(data);
  DecodeThroughFilterChain(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
}

TEST(FuzzRegressionTest, KeptInputsRunCleanly) {
  for (const fs::path& input : RegressionInputs()) {
    // Adds the file name to assertion failures reported while this input is replayed.
    SCOPED_TRACE(input.filename().string());
    std::ifstream file(input, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    Replay(bytes.str());
  }
}

TEST(FuzzRegressionTest, HostileInputsRunCleanly) {
  // Deep unclosed nesting, a Length too big for 64 bits, predictor sizes whose product overflows
  // 64 bits (2147483647 * 2147483647 * 16), and a stream whose Length refers to its own object.
  const std::string inputs[] = {
      std::string(200000, '['),
      std::string(200000, '('),
      std::string(100000, '<') + std::string(100000, '>'),
      "<</Length 99999999999999999999>>stream\nabc",
      "<</Filter/FlateDecode/DecodeParms<</Predictor 15/Columns 2147483647/Colors 2147483647"
      "/BitsPerComponent 16>>>>stream\n\x78\x9c\x03\x00\x00\x00\x00\x01\nendstream",
      "<</Filter[/LZWDecode/LZWDecode/LZWDecode]>>stream\n\x80\x0b\x60\x50\x22\x0c\x0c\x85\x01\nendstream",
      "1 0 obj<</Length 1 0 R>>stream\nxyz\nendstream endobj",
      "\xff\x07\x00\x00" + std::string(5000, '\xff'),
  };
  for (const std::string& input : inputs) Replay(input);
}

}  // namespace
}  // namespace rotulix::fuzz
