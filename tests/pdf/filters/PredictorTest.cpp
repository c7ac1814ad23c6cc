/*
 * Feeds predicted rows through the Flate and LZW streams and checks that the predictor restores
 * the original bytes. A table of cases covers PNG rows, TIFF rows, other predictor numbers and
 * unusable parameters; each case is compressed with zlib and then read both in small blocks and
 * char by char. Separate tests look at the row sizes the predictor computes, at raw reads that
 * bypass it, at large images and at LZW input.
 */
#include <gtest/gtest.h>

#include "pdf/filters/FlateDecode.h"
#include "pdf/filters/LZWDecode.h"
#include "pdf/filters/Predictor.h"
#include "tests/pdf/filters/FilterTestSupport.h"

namespace rotulix::pdf {
namespace {

using test::Bytes;
using test::Mem;

// One row layout with its data before and after the predictor. PNG rows in raw start with a tag
// byte, while TIFF rows have none.
struct PredictorCase {
  const char* name;
  int predictor;
  int columns;
  int colors;
  int bits;
  std::string raw;       // bytes after inflating, tags included
  std::string expected;  // bytes after the predictor
};

class FlatePredictor : public ::testing::TestWithParam<PredictorCase> {};

// Reading uses up a stream, so each way of reading gets its own. Blocks of three bytes do not line
// up with the rows of four used in many cases, so a read has to continue across row ends.
TEST_P(FlatePredictor, UndoesThePrediction) {
  const PredictorCase& c = GetParam();
  const std::string packed = test::ZlibCompress(c.raw);
  // The stream takes bits, colours, columns and predictor, the reverse of the order in which
  // PredictorCase lists them. All are ints, so a swapped pair would still compile.
  TgtFlateStream blocks(Mem(packed), c.bits, c.colors, c.columns, c.predictor);
  EXPECT_EQ(test::DrainByBlocks(blocks, 3), c.expected) << c.name;
  TgtFlateStream chars(Mem(packed), c.bits, c.colors, c.columns, c.predictor);
  EXPECT_EQ(test::DrainByChar(chars), c.expected) << c.name;
}

// Sums are taken modulo 256. In the first Paeth case the second row starts with 246 + 10 = 0; then
// left 0, up 30 and upper-left 10 give the estimate 20, from which up and upper-left are both 10
// away, and up wins: 0 + 30 = 30. In the next case left 30, up 15 and upper-left 20 give 25, left
// ties with upper-left at 5, and left wins. The 16-bit case drops the carry: 0x01 + 0xFF gives
// 0x00 and the high byte stays 0x01.
INSTANTIATE_TEST_SUITE_P(
    PNG, FlatePredictor,
    ::testing::Values(
        // Predictor 12, Columns 4: every row tagged Up.
        PredictorCase{"up rows", 12, 4, 1, 8,
                      Bytes({2, 1, 2, 3, 4, 2, 1, 1, 1, 1, 2, 0, 0, 0, 255}),
                      Bytes({1, 2, 3, 4, 2, 3, 4, 5, 2, 3, 4, 4})},
        // Predictor 15: the tag of each row decides, whatever the value.
        PredictorCase{"each row its own tag", 15, 4, 1, 8, Bytes({0, 10, 20, 30, 40,   // None
                                                                  1, 1,  1,  1,  1,    // Sub
                                                                  2, 1,  1,  1,  1,    // Up
                                                                  3, 0,  0,  0,  0,    // Average
                                                                  4, 5,  5,  5,  5}),  // Paeth
                      Bytes({10, 20, 30, 40, 1, 2, 3, 4, 2, 3, 4, 5, 1, 2, 3, 4, 6, 11, 16, 21})},
        PredictorCase{"Paeth prefers up over upper-left", 10, 2, 1, 8,
                      Bytes({0, 10, 30, 4, 246, 0}), Bytes({10, 30, 0, 30})},
        PredictorCase{"Paeth prefers left over upper-left", 10, 2, 1, 8,
                      Bytes({0, 20, 15, 4, 10, 0}), Bytes({20, 15, 30, 30})},
        PredictorCase{"Sub at a distance of one pixel", 11, 2, 3, 8,
                      Bytes({1, 10, 20, 30, 1, 2, 3}), Bytes({10, 20, 30, 11, 22, 33})},
        PredictorCase{"16-bit samples are filtered byte by byte", 11, 2, 1, 16,
                      Bytes({1, 0x01, 0xFF, 0x00, 0x01}), Bytes({0x01, 0xFF, 0x01, 0x00})},
        PredictorCase{"sub-byte samples use one byte per pixel", 11, 8, 1, 1, Bytes({1, 0x0F}),
                      Bytes({0x0F})},
        PredictorCase{"unknown tag copies the row", 10, 3, 1, 8, Bytes({0, 1, 2, 3, 9, 7, 8, 9}),
                      Bytes({1, 2, 3, 7, 8, 9})},
        PredictorCase{"data ending inside a row ends that row", 12, 4, 1, 8,
                      Bytes({2, 1, 2, 3, 4, 2, 1, 1}), Bytes({1, 2, 3, 4, 2, 3})},
        PredictorCase{"data ending after a tag", 12, 4, 1, 8, Bytes({0, 1, 2, 3, 4, 2}),
                      Bytes({1, 2, 3, 4})}));

// TIFF prediction adds whole samples of the same colour and starts afresh in each row. With 16
// bits 0x00FF + 1 carries to 0x0100, unlike the PNG case. With 2 bits 0x55 holds 1 1 1 1, whose
// running sums 1 2 3 0 pack to 0x6C. With 4 bits and two colours, 1 2 3 15 becomes 1 2 4 1, as 2 +
// 15 wraps to 1. Ten 1-bit samples fill two bytes, and the last six bits stay as they were.
INSTANTIATE_TEST_SUITE_P(
    TIFF, FlatePredictor,
    ::testing::Values(
        PredictorCase{"8 bits, three colours, rows independent", 2, 3, 3, 8,
                      Bytes({10, 20, 30, 1, 1, 1, 2, 2, 2, 5, 5, 5, 0, 0, 0, 0, 0, 0}),
                      Bytes({10, 20, 30, 11, 21, 31, 13, 23, 33, 5, 5, 5, 5, 5, 5, 5, 5, 5})},
        PredictorCase{"16 bits carry between bytes", 2, 3, 1, 16,
                      Bytes({0x00, 0xFF, 0x00, 0x01, 0x00, 0x01}),
                      Bytes({0x00, 0xFF, 0x01, 0x00, 0x01, 0x01})},
        PredictorCase{"1 bit is a running exclusive-or", 2, 8, 1, 1, Bytes({0x80, 0xA0}),
                      Bytes({0xFF, 0xC0})},
        PredictorCase{"1 bit rows of 10 samples keep the padding", 2, 10, 1, 1, Bytes({0x80, 0x00}),
                      Bytes({0xFF, 0xC0})},
        PredictorCase{"2 bits wrap modulo 4", 2, 4, 1, 2, Bytes({0x55}), Bytes({0x6C})},
        PredictorCase{"4 bits, two colours", 2, 2, 2, 4, Bytes({0x12, 0x3F}), Bytes({0x12, 0x41})},
        PredictorCase{"truncated row", 2, 4, 1, 8, Bytes({1, 1, 1, 1, 5, 1}),
                      Bytes({1, 2, 3, 4, 5, 6})}));

// The value 3 is neither TIFF nor PNG, so no tag is removed and even the half row at the end comes
// through.
INSTANTIATE_TEST_SUITE_P(Others, FlatePredictor,
                         ::testing::Values(PredictorCase{"predictor 3 passes rows unchanged", 3, 2,
                                                         1, 8, Bytes({1, 2, 3, 4, 5}),
                                                         Bytes({1, 2, 3, 4, 5})},
                                           PredictorCase{"predictor 1 is no predictor", 1, 2, 1, 8,
                                                         Bytes({2, 1, 2}), Bytes({2, 1, 2})}));

// Parameters that cannot describe a row drop the predictor: the inflated
// bytes come out as they are, tags included.
INSTANTIATE_TEST_SUITE_P(
    Unusable, FlatePredictor,
    ::testing::Values(
        PredictorCase{"zero columns", 12, 0, 1, 8, Bytes({2, 1, 2}), Bytes({2, 1, 2})},
        PredictorCase{"negative columns", 12, -4, 1, 8, Bytes({2, 1, 2}), Bytes({2, 1, 2})},
        PredictorCase{"zero colours", 12, 4, 0, 8, Bytes({2, 1, 2}), Bytes({2, 1, 2})},
        PredictorCase{"zero bits", 2, 4, 1, 0, Bytes({2, 1, 2}), Bytes({2, 1, 2})},
        PredictorCase{"product overflows 32 bits", 12, 1 << 30, 4, 8, Bytes({2, 1, 2}),
                      Bytes({2, 1, 2})},
        PredictorCase{"row too large to be real", 15, 200000000, 1, 8, Bytes({2, 1, 2}),
                      Bytes({2, 1, 2})}));

TEST(Predictor, UsabilityFollowsTheParameters) {
  // Delivers no data, since these checks concern only what the predictor works out from its
  // parameters.
  struct NullDecode : TgtDecode {
    void Reset() override {}
    std::size_t Decode(std::uint8_t*, std::size_t) override { return 0; }
  } raw;
  EXPECT_TRUE(TgtStreamPredictor(raw, 12, 1000, 4, 16).IsOk());
  // Four colours of 16 bits make 8 bytes per pixel and 1000 columns make 8000. The row size
  // includes one extra pixel in front of the data.
  EXPECT_EQ(TgtStreamPredictor(raw, 12, 1000, 4, 16).RowBytes(), 8u + 8000u);
  EXPECT_EQ(TgtStreamPredictor(raw, 12, 9, 1, 1).PixBytes(), 1u);
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits. The next pair gives 2147488281, just above
  // the largest signed 32-bit value, so a check for zero alone would miss it.
  EXPECT_FALSE(TgtStreamPredictor(raw, 12, 65536, 65536, 1).IsOk());
  EXPECT_FALSE(TgtStreamPredictor(raw, 12, 46341, 46341, 1).IsOk());
}

TEST(Predictor, ReadRawCharGivesTheBytesBeforePrediction) {
  TgtFlateStream stream(Mem(test::ZlibCompress(Bytes({2, 1, 2, 3, 4, 2, 1, 1, 1, 1}))), 8, 1, 4,
                        12);
  // Without a predictor, raw and normal reads would give the same bytes and the checks below would
  // prove nothing.
  ASSERT_TRUE(stream.HasPredictor());
  EXPECT_EQ(stream.ReadRawChar(), 2);  // the tag of the first row
  EXPECT_EQ(stream.ReadRawChar(), 1);
}

TEST(Predictor, LargeImageRowsDecodeAcrossBlocks) {
  // 3000 rows of 1000 RGB pixels, every row tagged Sub with constant deltas.
  const int columns = 1000;
  std::string raw;
  std::string expected;
  for (int row = 0; row < 3000; ++row) {
    raw.push_back(1);
    for (int x = 0; x < columns; ++x) {
      for (int c = 0; c < 3; ++c) {
        // The first pixel holds row + c and each later one adds 1, so pixel x decodes to row + c +
        // x modulo 256. For row 2, colour 1 and x = 3 that is 3 + 1 + 1 + 1 = 6.
        raw.push_back(static_cast<char>(x == 0 ? row + c : 1));
        expected.push_back(static_cast<char>(row + c + x));
      }
    }
  }
  TgtFlateStream stream(Mem(test::ZlibCompress(raw)), 8, 3, columns, 11);
  // A decoded row has 3000 bytes, so blocks of 100000 end inside a row and the predictor must keep
  // its place between calls.
  EXPECT_EQ(test::DrainByBlocks(stream, 100000), expected);
  stream.Reset();
  EXPECT_EQ(stream.ReadAll(), expected);
}

TEST(Predictor, AppliesToLZWData) {
  // Literal codes 2 1 2 3 4 (tag Up and one row) then end of data, 9 bits.
  // 000000010 000000001 000000010 000000011 000000100 100000001
  const std::string codes = Bytes({0x01, 0x00, 0x40, 0x40, 0x30, 0x24, 0x04});
  // The LZW stream takes predictor, columns, colours and bits, then EarlyChange, the opposite
  // order to the Flate stream. The six codes use 54 bits, and the last two bits of the seven bytes
  // are padding.
  TgtLZWStream stream(Mem(codes), 12, 4, 1, 8, 1);
  EXPECT_EQ(stream.ReadAll(), Bytes({1, 2, 3, 4}));
}

}  // namespace
}  // namespace rotulix::pdf
