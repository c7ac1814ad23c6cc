/*
 * Checks run-length decoding on short hand-made inputs, read both in blocks and char by char, and
 * on a long input whose runs cross block ends.
 */
#include <gtest/gtest.h>

#include "pdf/filters/RunLengthDecode.h"
#include "tests/pdf/filters/FilterTestSupport.h"

namespace rotulix::pdf {
namespace {

using test::Bytes;
using test::Mem;

struct RunCase {
  const char* name;
  std::string input;
  std::string expected;
};

class RunLength : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunLength, Decodes) {
  const RunCase& c = GetParam();
  TgtRunLengthStream blocks(Mem(c.input));
  EXPECT_EQ(test::DrainByBlocks(blocks, 7), c.expected) << c.name;
  TgtRunLengthStream chars(Mem(c.input));
  EXPECT_EQ(test::DrainByChar(chars), c.expected) << c.name;
}

// A length byte n below 128 copies the next n + 1 bytes, and one above 128 repeats the next byte
// 257 - n times, so 253 gives four times 'c'. Input that stops early keeps what was decoded up to
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunLength,
    ::testing::Values(
        RunCase{"255 repeats twice", Bytes({255, 'A', 128}), "AA"},
        RunCase{"128 ends the data", Bytes({2, 'a', 'b', 'c', 128, 0, 'x'}), "abc"},
        RunCase{"129 repeats 128 times", Bytes({129, 'Z'}), std::string(128, 'Z')},
        RunCase{"0 copies one byte", Bytes({0, 'q', 128}), "q"},
        RunCase{"127 copies 128 bytes", Bytes({127}) + std::string(128, 'k') + Bytes({128}),
                std::string(128, 'k')},
        RunCase{"runs in sequence", Bytes({1, 'a', 'b', 253, 'c', 0, 'd', 128}), "abccccd"},
        RunCase{"truncated literal run", Bytes({5, 'a', 'b'}), "ab"},
        RunCase{"repeat without its byte", Bytes({1, 'a', 'b', 255}), "ab"},
        RunCase{"no end marker", Bytes({1, 'a', 'b'}), "ab"}, RunCase{"empty", "", ""}));

TEST(RunLengthDecode, LongRunsCrossBlockBoundaries) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    // The repeated value passes through 128 as well, which must count as data here and not as the
    // end marker.
    input += Bytes({129, i & 0xFF});
    expected += std::string(128, static_cast<char>(i & 0xFF));
    input += Bytes({127}) + std::string(128, 'L');
    expected += std::string(128, 'L');
  }
  input += Bytes({128});
  TgtRunLengthStream stream(Mem(input));
  // Blocks of 100000 are no multiple of the 128-byte runs, so a run has to resume in the next
  // call.
  EXPECT_EQ(test::DrainByBlocks(stream, 100000), expected);
}

}  // namespace
}  // namespace rotulix::pdf
