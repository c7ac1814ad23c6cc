/*
 * Feeds short encoded texts to the hexadecimal and base-85 decoders and compares the decoded bytes
 * with known results. Each table row is decoded twice, once through bulk reads and once character
 * by character, so both ways of reading must agree. Damaged input is expected to shorten the
 * output or count as zero digits, while a null source throws at construction.
 */
#include <gtest/gtest.h>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/filters/ASCII85Decode.h"
#include "pdf/filters/ASCIIHexDecode.h"
#include "tests/pdf/filters/FilterTestSupport.h"

namespace rotulix::pdf {
namespace {

using test::Mem;

// Input and expected output are std::string because some rows contain NUL bytes, which a plain C
// string would cut short.
struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

class ASCIIHex : public ::testing::TestWithParam<TextCase> {};

TEST_P(ASCIIHex, Decodes) {
  const TextCase& c = GetParam();
  // A block size of 1 makes every decoded byte a separate Read, so the decoder must keep its place
  // between calls. The second pass needs a new stream because this one is drained.
  TgtASCIIHexStream blocks(Mem(c.input));
  EXPECT_EQ(test::DrainByBlocks(blocks, 1), c.expected) << c.name;
  TgtASCIIHexStream chars(Mem(c.input));
  EXPECT_EQ(test::DrainByChar(chars), c.expected) << c.name;
}

// A lone last digit is the high half of a byte: 7 becomes 0x70. In "4GX1" both letters count as 0,
// giving 0x40 and 0x01. The NUL row splits its literal so that the 6 does not join the octal
// escape, and passes the length 6 to keep the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ASCIIHex,
    ::testing::Values(TextCase{"odd digit before > is completed with 0", "4E6F7>", "No\x70"},
                      TextCase{"either case and whitespace", "4e 6F\r\n7\t0\f>", "Nop"},
                      TextCase{"NUL counts as whitespace",
                               std::string("4E\0"
                                           "6F>",
                                           6),
                               "No"},
                      TextCase{"whitespace inside a pair", "4\n1>", "A"},
                      TextCase{"unterminated", "4E6F", "No"},
                      TextCase{"unterminated with a lone digit", "4E6F7", "No\x70"},
                      TextCase{"non-digit counts as 0", "4GX1>", "\x40\x01"},
                      TextCase{"data after > is ignored", "41>42", "A"},
                      TextCase{"only the end marker", ">", ""}, TextCase{"empty", "", ""},
                      TextCase{"high bytes", "ff80>", "\xFF\x80"}));

TEST(ASCIIHexDecode, LongInputMatchesCharacterByCharacter) {
  std::string hex;
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    static const char kDigits[] = "0123456789ABCDEF";
    const int b = (i * 7) & 0xFF;
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
    // Line breaks fall between pairs here; the table above covers whitespace inside a pair.
    if (i % 40 == 0) hex += "\r\n";
    expected.push_back(static_cast<char>(b));
  }
  TgtASCIIHexStream stream(Mem(hex + ">"));
  EXPECT_EQ(test::DrainByBlocks(stream, 70000), expected);
}

class ASCII85 : public ::testing::TestWithParam<TextCase> {};

TEST_P(ASCII85, Decodes) {
  const TextCase& c = GetParam();
  // Blocks of 3 do not line up with the 4 bytes of a full group, so reads stop in the middle of
  // decoded groups.
  TgtASCII85Stream blocks(Mem(c.input));
  EXPECT_EQ(test::DrainByBlocks(blocks, 3), c.expected) << c.name;
  TgtASCII85Stream chars(Mem(c.input));
  EXPECT_EQ(test::DrainByChar(chars), c.expected) << c.name;
}

// A final group of n characters gives n - 1 bytes, so a single one gives nothing. The digits of
// "s8W-!" are 82, 23, 54, 12 and 0, which in base 85 make exactly 2^32 - 1; "uuuuu" lies above
// that and ends the data. Groups completed before the damage are still delivered, but the damaged
// group gives no bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ASCII85,
    ::testing::Values(
        TextCase{"full groups and a final partial group", "87cURD]j7BEbo7~>", "Hello world"},
        TextCase{"two-character final group gives one byte", "87cURDZ~>", "Hello"},
        TextCase{"single character final group gives nothing", "87cURD~>", "Hell"},
        TextCase{"end of input ends like ~", "87cURDZ", "Hello"},
        TextCase{"whitespace anywhere", " 87c\r\nUR D]j7 BEbo7 ~>", "Hello world"},
        TextCase{"z gives four zero bytes", "zz~>", std::string(8, '\0')},
        TextCase{"z between groups", "87cURz87cUR~>", std::string("Hell\0\0\0\0Hell", 12)},
        TextCase{"z inside a group is damage", "87cURD]z~>", "Hell"},
        TextCase{"character outside the alphabet ends the data", "87cURvD]j7~>", "Hell"},
        TextCase{"group above 2^32 - 1 ends the data", "87cURuuuuu87cUR~>", "Hell"},
        TextCase{"largest group", "s8W-!~>", "\xFF\xFF\xFF\xFF"},
        TextCase{"PostScript opening delimiter is skipped", "<~87cURDZ~>", "Hello"},
        TextCase{"empty", "", ""}, TextCase{"only the end marker", "~>", ""}));

TEST(ASCIIDecoders, ResetRestartsAndMissingSourceThrows) {
  TgtASCII85Stream stream(Mem("87cURD]j7BEbo7~>"));
  EXPECT_EQ(stream.GetChar(), 'H');
  EXPECT_EQ(stream.GetChar(), 'e');
  // Two bytes are already consumed, so ReadAll returns the full text only if Reset also drops the
  // decoder's buffered group.
  stream.Reset();
  EXPECT_EQ(stream.ReadAll(), "Hello world");
  EXPECT_THROW(TgtASCII85Stream(nullptr), ExInvalidStream);
  EXPECT_THROW(TgtASCIIHexStream(nullptr), ExInvalidStream);
}

}  // namespace
}  // namespace rotulix::pdf
