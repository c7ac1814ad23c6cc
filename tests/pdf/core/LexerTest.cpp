/*
 * Feeds short pieces of PDF syntax to the lexer and compares the tokens that come out, written as
 * compact strings. Tokens drives a fresh lexer over the input until the end token and turns each
 * object into text through Describe; the parameterised cases list the expected texts. The
 * remaining tests check the offsets the lexer reports, very long tokens and repositioning.
 */
#include <gtest/gtest.h>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDLexer.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDString.h"
#include "pdf/core/PDTokens.h"

namespace rotulix::pdf {
namespace {

// Describes a token compactly: "int:7", "real:0.5", "name:A B", "cmd:obj",
// "str:(...)", "hex:<...>", "bool:true", "null", "error", "eof".
std::string Describe(const TgtPDBaseObject& token) {
  if (const auto* b = As<TgtPDBoolean>(&token)) return b->GetValue() ? "bool:true" : "bool:false";
  if (const auto* i = As<TgtPDInteger>(&token)) return "int:" + std::to_string(i->GetValue());
  if (const auto* r = As<TgtPDReal>(&token)) {
    // std::to_string gives six decimals, so trailing zeros are cut. The point stays and stops the
    // loop: 12 becomes "12.", the form the cases expect.
    std::string text = std::to_string(r->GetValue());
    while (text.back() == '0') text.pop_back();
    return "real:" + text;
  }
  if (const auto* n = As<TgtPDName>(&token)) return "name:" + n->GetValue();
  if (const auto* s = As<TgtPDString>(&token)) {
    return s->IsHexString() ? "hex:<" + s->GetString() + ">" : "str:(" + s->GetString() + ")";
  }
  if (const auto* c = As<TgtPDCommand>(&token)) return "cmd:" + c->Value();
  if (token.IsNull()) return "null";
  if (token.IsError()) return "error";
  if (token.IsEOF()) return "eof";
  return "?";
}

std::vector<std::string> Tokens(const std::string& input) {
  TgtPDLexer lexer(std::make_shared<TgtMemoryStream>(input));
  std::vector<std::string> out;
  // The bound ends the loop even if the lexer never reports the end; the list then lacks "eof" and
  // the comparison fails instead of hanging.
  for (int guard = 0; guard < 1000; ++guard) {
    auto token = lexer.GetObject();
    out.push_back(Describe(*token));
    if (token->IsEOF()) break;
  }
  return out;
}

struct LexCase {
  std::string input;
  std::vector<std::string> tokens;  // without the final eof
};

class LexerTokensTest : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexerTokensTest, Tokenises) {
  auto expected = GetParam().tokens;
  expected.push_back("eof");
  EXPECT_EQ(Tokens(GetParam().input), expected);
}

// A lone minus reads as the integer 0. A minus after the digits of an integer starts a new number,
// so "5-3" gives 5 and -3, but after a decimal point it is skipped, so "1.-5" gives 1.5. A leading
// plus makes the word a command.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LexerTokensTest,
    ::testing::Values(
        LexCase{"-.5 .5 0.25 -3 007", {"real:-0.5", "real:0.5", "real:0.25", "int:-3", "int:7"}},
        // Integers keep all 64 bits; beyond them a number becomes a real
        // instead of wrapping round to a different, small value.
        LexCase{"4294967295 4294967296 -2147483649 9223372036854775807 -9223372036854775808",
                {"int:4294967295", "int:4294967296", "int:-2147483649", "int:9223372036854775807",
                 "int:-9223372036854775808"}},
        LexCase{"18446744073709551616 -99999999999999999999",
                {"real:18446744073709551616.", "real:-100000000000000000000."}},
        LexCase{"- 1.-5 5-3", {"int:0", "real:1.5", "int:5", "int:-3"}},
        LexCase{"+5 12.", {"cmd:+5", "real:12."}},
        LexCase{"3.14159/N", {"real:3.14159", "name:N"}}));

// Keywords match as whole words and by case, so "nulls" and "True" are commands. Braces and a lone
// ">" give error tokens, and lexing goes on after them.
INSTANTIATE_TEST_SUITE_P(
    Keywords, LexerTokensTest,
    ::testing::Values(
        LexCase{"true True false nulls null", {"bool:true", "cmd:True", "bool:false", "cmd:nulls", "null"}},
        LexCase{"12 0 obj<<>>endobj", {"int:12", "int:0", "cmd:obj", "cmd:<<", "cmd:>>", "cmd:endobj"}},
        LexCase{"[/A]{x} > ) )abc", {"cmd:[", "name:A", "cmd:]", "error", "cmd:x", "error", "error", "cmd:)", "cmd:)abc"}},
        LexCase{"BT %comment\r\nET % to the end", {"cmd:BT", "cmd:ET"}},
        LexCase{"% only a comment", {}}));

// Octal escapes take up to three digits: \53 is "+", and \0532 is "+" followed by "2". \777 is
// 511, of which the low byte FF is kept. An unknown escape such as \q loses only its backslash,
// and an escaped line ending vanishes. Hex strings keep their digits undecoded, without the white
// space. A string cut off by the end of input yields what was read.
INSTANTIATE_TEST_SUITE_P(
    NamesAndStrings, LexerTokensTest,
    ::testing::Values(
        LexCase{"/A#20B/ /x", {"name:A B", "name:", "name:x"}},
        LexCase{"(a\\53b) (\\0532)", {"str:(a+b)", "str:(+2)"}},
        LexCase{"(line\\\ncont) (cr\\\r\nlf)", {"str:(linecont)", "str:(crlf)"}},
        LexCase{"(\\n\\r\\t\\b\\f\\q\\(\\)\\\\)", {"str:(\n\r\t\b\fq()\\)"}},
        LexCase{"(a(b)c) (open(", {"str:(a(b)c)", "str:(open()"}},
        LexCase{"(\\777)", {"str:(\xFF)"}},
        LexCase{"<4E 6F\r\n7>", {"hex:<4E6F7>"}},
        LexCase{"<4E6F", {"hex:<4E6F>"}},
        LexCase{"(unterminated \\", {"str:(unterminated )"}}));

TEST(LexerTest, OffsetIsJustAfterTheTokensFirstByte) {
  TgtPDLexer lexer(std::make_shared<TgtMemoryStream>("  /Name  123"));
  lexer.GetObject();
  // The slash is at offset 2, so the reported offset is 3; the "1" of 123 is at 9, giving 10.
  EXPECT_EQ(lexer.GetCurrentObjOffset(), 3);
  lexer.GetObject();
  EXPECT_EQ(lexer.GetCurrentObjOffset(), 10);
}

TEST(LexerTest, LongTokensAreKeptWhole) {
  const std::string longName(100000, 'n');
  auto tokens = Tokens("/" + longName + " x");
  EXPECT_EQ(tokens[0], "name:" + longName);
  EXPECT_EQ(tokens[1], "cmd:x");
}

TEST(LexerTest, PositionsFollowTheStreamAcrossBufferRefills) {
  std::string content;
  // Each line holds seven tokens, six numbers and "cm", which is where the total of 20000 * 7
  // comes from.
  for (int i = 0; i < 20000; ++i) content += "1 0 0 1 " + std::to_string(i) + " 5 cm\n";
  TgtPDLexer lexer(std::make_shared<TgtMemoryStream>(content));
  int count = 0;
  std::int64_t lastOffset = 0;
  for (auto token = lexer.GetObject(); !token->IsEOF(); token = lexer.GetObject()) {
    ++count;
    EXPECT_GT(lexer.GetCurrentObjOffset(), lastOffset);
    lastOffset = lexer.GetCurrentObjOffset();
  }
  EXPECT_EQ(count, 20000 * 7);
  // Offset 2 is the first "0" of the first line. Jumping back after reaching the end must discard
  // whatever the lexer had buffered.
  lexer.SetPosition(2);
  EXPECT_EQ(Describe(*lexer.GetObject()), "int:0");
}

}  // namespace
}  // namespace rotulix::pdf
