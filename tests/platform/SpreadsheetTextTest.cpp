// Decoding the text files spreadsheets save: the byte-order mark, the zero
// bytes of UTF-16 and valid UTF-8 decide; whatever cannot be read becomes
// U+FFFD for the readers to refuse.
#include "platform/text/SpreadsheetText.h"

#include <gtest/gtest.h>

namespace rotulix::platform {
namespace {

TEST(SpreadsheetTextTest, DecodesWhatEachEncodingHoldsAndMarksWhatItCannot) {
  using std::string_literals::operator""s;
  // The bytes and the choice go in; the encoding reported and the UTF-8 text are what must come
  // out.
  struct Case {
    const char* name;
    std::string bytes;
    EncodingChoice choice;
    TextEncoding read;
    std::string utf8;
  };
  // The s suffix keeps the zero bytes, where a plain literal would end at the first one. Literals
  // are split before A and B because a hex escape would swallow those letters as digits. In the
  // surrogate case =\xD8 and \0\xDE are the units D83D and DE00, which join to U+1F600, and the
  // single byte left over becomes U+FFFD. In the mixed case \xE9 before a space is not valid
  // UTF-8, so detection settles on Windows-1252 and marks the UTF-8 pair C3 A3 with one U+FFFD;
  // when Windows-1252 is asked for, the same pair reads as two letters.
  const Case cases[] = {
      {"empty", "", EncodingChoice::Detect, TextEncoding::Utf8, ""},
      {"UTF-8 mark only", "\xEF\xBB\xBF", EncodingChoice::Detect, TextEncoding::Utf8, ""},
      {"UTF-16 LE mark only", "\xFF\xFE", EncodingChoice::Detect, TextEncoding::Utf16LE, ""},
      {"UTF-16 LE, a pair of surrogates, half a unit at the end",
       "\xFF\xFE" "A\0=\xD8\0\xDE" "B"s, EncodingChoice::Detect, TextEncoding::Utf16LE,
       "A\U0001F600\uFFFD"},
      {"UTF-16 BE without a mark", "\0R\0M\0,\0\xE9"s, EncodingChoice::Detect,
       TextEncoding::Utf16BE, "RM,é"},
      {"a low surrogate alone", "\xFE\xFF\xDC\x00\0A"s, EncodingChoice::Detect,
       TextEncoding::Utf16BE, "\uFFFDA"},
      {"Windows-1252's own letters above 0x7F", "\x80\x8A\x8C\x9F\xA0\xFF",
       EncodingChoice::Detect, TextEncoding::Windows1252, "€ŠŒŸ\u00A0ÿ"},
      {"the five undefined bytes", "\x81\x8D\x8F\x90\x9D", EncodingChoice::Detect,
       TextEncoding::Windows1252, "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"UTF-8 among Windows-1252", "Jos\xE9 Jo\xC3\xA3o", EncodingChoice::Detect,
       TextEncoding::Windows1252, "José Jo\uFFFDo"},
      {"the same asked for as Windows-1252", "Jos\xE9 Jo\xC3\xA3o",
       EncodingChoice::Windows1252, TextEncoding::Windows1252, "José JoÃ£o"},
      {"asked for as UTF-8", "Jos\xE9", EncodingChoice::Utf8, TextEncoding::Utf8, "Jos\uFFFD"},
      {"asked for as UTF-16, no mark, no zeros", "A\0"s, EncodingChoice::Utf16,
       TextEncoding::Utf16LE, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedText decoded = DecodeSpreadsheetText(c.bytes, c.choice);
    // Comparing the names by content makes a failure print readable encodings instead of enum
    // numbers.
    EXPECT_STREQ(EncodingName(decoded.encoding), EncodingName(c.read));
    EXPECT_EQ(decoded.utf8, c.utf8);
  }
}

// ISO-8859-1 is taken as Windows-1252. An unknown or empty name gives no value, not Detect, so a
// caller can tell a mistyped name from a request to detect.
TEST(SpreadsheetTextTest, EncodingNamesAsUsersWriteThem) {
  EXPECT_EQ(ParseEncodingChoice("UTF-8"), EncodingChoice::Utf8);
  EXPECT_EQ(ParseEncodingChoice("windows-1252"), EncodingChoice::Windows1252);
  EXPECT_EQ(ParseEncodingChoice("ISO-8859-1"), EncodingChoice::Windows1252);
  EXPECT_EQ(ParseEncodingChoice("utf-16"), EncodingChoice::Utf16);
  EXPECT_EQ(ParseEncodingChoice("ebcdic"), std::nullopt);
  EXPECT_EQ(ParseEncodingChoice(""), std::nullopt);
}

}  // namespace
}  // namespace rotulix::platform
