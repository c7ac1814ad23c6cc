#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "pdf/filters/LZWDecode.h"
#include "tests/pdf/filters/FilterTestSupport.h"

namespace rotulix::pdf {
namespace {

using test::Bytes;
using test::Mem;

// Packs codes most significant bit first. The width of each code follows
// the table growth rule for the given EarlyChange, counting table entries
// the way an encoder does (one per code after the first since a clear).
std::string Pack(const std::vector<int>& codes, int earlyChange) {
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  int next = 258;
  bool first = true;
  int width = 9;
  for (int code : codes) {
    acc = (acc << width) | static_cast<std::uint32_t>(code);
    bits += width;
    while (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>(acc >> bits));
    }
    if (code == 256) {
      next = 258;
      first = true;
    } else if (first) {
      first = false;
    } else if (next < 4096) {
      ++next;
    }
    const int n = next + earlyChange;
    width = code == 256 ? 9 : n >= 2048 ? 12 : n >= 1024 ? 11 : n >= 512 ? 10 : 9;
  }
  if (bits > 0) out.push_back(static_cast<char>(acc << (8 - bits)));
  return out;
}

// A plain LZW encoder for round trips: clears when the table is full.
std::vector<int> Encode(const std::string& data) {
  std::vector<int> codes{256};
  std::map<std::string, int> table;
  auto clear = [&] {
    table.clear();
    for (int i = 0; i < 256; ++i) table[std::string(1, static_cast<char>(i))] = i;
  };
  clear();
  int next = 258;
  std::string w;
  for (char c : data) {
    const std::string wc = w + c;
    if (table.count(wc)) {
      w = wc;
      continue;
    }
    codes.push_back(table[w]);
    if (next < 4096) {
      table[wc] = next++;
    } else {
      codes.push_back(256);
      clear();
      next = 258;
    }
    w = std::string(1, c);
  }
  if (!w.empty()) codes.push_back(table[w]);
  codes.push_back(257);
  return codes;
}

std::string Decode(const std::string& packed, int earlyChange = 1) {
  TgtLZWStream stream(Mem(packed), 1, 1, 1, 8, earlyChange);
  return test::DrainByBlocks(stream, 5);
}

TEST(LZWDecode, DecodesTheClassicExample) {
  EXPECT_EQ(Decode(Bytes({0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01})), "-----A---B");
}

struct CodeCase {
  const char* name;
  std::vector<int> codes;
  std::string expected;
};

class LZWCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(LZWCodes, Decode) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(Decode(Pack(c.codes, 1)), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LZWCodes,
    ::testing::Values(
        CodeCase{"no clear code at the start", {65, 66, 257}, "AB"},
        CodeCase{"code defined by itself", {256, 65, 258, 257}, "AAA"},
        CodeCase{"code beyond the table ends the data", {256, 65, 66, 300, 67, 257}, "AB"},
        CodeCase{"next code right after a clear ends the data", {256, 258, 65, 257}, ""},
        CodeCase{"clear in the middle resets the table", {256, 65, 66, 256, 67, 258, 257}, "ABCCC"},
        CodeCase{"257 ends the data", {65, 257, 66}, "A"},
        CodeCase{"missing end code", {256, 72, 105}, "Hi"}));

TEST(LZWDecode, TruncatedInsideACodeEndsCleanly) {
  const std::string packed = Pack({256, 72, 105, 33, 257}, 1);
  EXPECT_EQ(Decode(packed.substr(0, 3)), "H");  // 24 bits: clear, H, most of i
}

// 300 literal codes after a clear: with EarlyChange 1 the 255th code is the
// first one written with 10 bits, with EarlyChange 0 the 256th.
TEST(LZWDecode, EarlyChangeMovesTheWidthChangeByOneCode) {
  std::vector<int> codes{256};
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    codes.push_back((i * 37) & 0xFF);
    expected.push_back(static_cast<char>((i * 37) & 0xFF));
  }
  codes.push_back(257);
  const std::string early = Pack(codes, 1);
  const std::string late = Pack(codes, 0);
  ASSERT_NE(early, late);
  EXPECT_EQ(Decode(early, 1), expected);
  EXPECT_EQ(Decode(late, 0), expected);
  EXPECT_NE(Decode(early, 0), expected);
  EXPECT_NE(Decode(late, 1), expected);
  // Up to the change both agree.
  EXPECT_EQ(Decode(late, 1).substr(0, 254), expected.substr(0, 254));
}

TEST(LZWDecode, RoundTripsThroughTwelveBitCodesAndFullTables) {
  const std::string text = test::ContentLikeText(200000);
  const std::vector<int> codes = Encode(text);
  ASSERT_GT(std::count(codes.begin(), codes.end(), 256), 3) << "the table must fill up";
  const std::string packed = Pack(codes, 1);
  EXPECT_EQ(Decode(packed, 1), text);
  TgtLZWStream chars(Mem(packed));
  EXPECT_EQ(test::DrainByChar(chars), text);
}

TEST(LZWDecode, FullTableKeepsDecodingWithoutNewEntries) {
  // 4000 literals fill the table (258 + 3838 = 4096 entries) and more follow
  // at 12 bits without a clear; code 4095 is the last entry, made of the
  // 3838th and 3839th literals.
  std::vector<int> codes{256};
  std::string expected;
  for (int i = 0; i < 4000; ++i) {
    codes.push_back(i % 251);
    expected.push_back(static_cast<char>(i % 251));
  }
  codes.push_back(4095);
  expected += Bytes({3837 % 251, 3838 % 251});
  codes.push_back(257);
  EXPECT_EQ(Decode(Pack(codes, 1), 1), expected);
}

}  // namespace
}  // namespace rotulix::pdf
