// The project's one UTF-8 decoder: what it reads from each kind of
// sequence, well-formed or not, and the counts and cuts built on it.
#include "platform/text/Utf8Sequence.h"

#include <gtest/gtest.h>

namespace rotulix::platform {
namespace {

TEST(Utf8SequenceTest, DecodesWellFormedSequencesAndRefusesTheRest) {
  using std::string_literals::operator""s;
  struct Case {
    const char* name;
    std::string bytes;
    char32_t value;
    std::size_t length;
  };
  const Case cases[] = {
      {"ASCII", "A", U'A', 1},
      {"a zero byte", "\0"s, 0, 1},
      {"two bytes", "\xC3\xA1", U'\u00E1', 2},
      {"three bytes", "\xE2\x82\xAC", U'\u20AC', 3},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"the last code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
      {"a stray continuation byte", "\x80", 0x80, 0},
      {"an overlong slash", "\xC0\xAF", 0xC0, 0},
      {"an overlong three-byte form", "\xE0\x80\xAF", 0xE0, 0},
      {"a surrogate", "\xED\xA0\x80", 0xED, 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0xF4, 0},
      {"cut by the end", "\xE2\x82", 0xE2, 0},
      {"a lead byte before ASCII",
       "\xC3"
       "A",
       0xC3, 0},
      {"0xFF", "\xFF", 0xFF, 0},
  };
  for (const Case& c : cases) {
    const Utf8CodePoint point = DecodeUtf8At(c.bytes, 0);
    EXPECT_EQ(point.Value, c.value) << c.name;
    EXPECT_EQ(point.Length, c.length) << c.name;
    EXPECT_EQ(Utf8SequenceLength(c.bytes, 0), c.length) << c.name;
    EXPECT_EQ(IsValidUtf8(c.bytes), c.length == c.bytes.size()) << c.name;
    if (c.length > 0) {
      std::string again;
      AppendUtf8(again, point.Value);
      EXPECT_EQ(again, c.bytes) << c.name;
    }
  }
  EXPECT_EQ(DecodeUtf8At("A", 1).Length, 0u);
}

TEST(Utf8SequenceTest, CountsAndCutsNeverSplitASequence) {
  const std::string text = "Jo\xC3\xA3o \xFF\xE2\x82\xAC!";  // João, a stray byte, €, !
  EXPECT_EQ(CountUtf8Characters(text), 8u);
  EXPECT_EQ(Utf8PrefixLength(text, 3), 4u);  // "Joã"
  EXPECT_EQ(Utf8PrefixLength(text, 6), 7u);  // up to and with the stray byte
  EXPECT_EQ(Utf8PrefixLength(text, 100), text.size());
  EXPECT_EQ(Utf8PrefixWithinBytes(text, 3), 2u);  // "Jo": ã would end past byte 3
  EXPECT_EQ(Utf8PrefixWithinBytes(text, 9), 7u);  // € would end past byte 9
  EXPECT_EQ(Utf8PrefixWithinBytes(text, 10), 10u);
  EXPECT_EQ(Utf8PrefixWithinBytes(text, 100), text.size());
}

}  // namespace
}  // namespace rotulix::platform
