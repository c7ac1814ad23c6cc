/*
 * Feeds short PDF fragments to the parser and checks both the objects it builds and the token it
 * stops at. ParserOver puts a parser on a lexer on a memory stream; GetObject reads one object,
 * and Current then shows the token from which the next call goes on. Written turns a result back
 * into text, so malformed input can be compared with what was made of it. Stream data and inline
 * images leave tokenising for raw bytes, and their tests check that the parser finds its way back.
 */
#include <gtest/gtest.h>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDecryptionHook.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDParser.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/core/PDTokens.h"

namespace rotulix::pdf {
namespace {

// The hook is passed on as a plain pointer, so the caller has to keep it alive while the parser is
// in use.
std::unique_ptr<TgtPDParser> ParserOver(const std::string& input, bool allowStreams = true,
                                        TgtPDDecryptionHook* crypt = nullptr) {
  auto lexer = std::make_unique<TgtPDLexer>(std::make_shared<TgtMemoryStream>(input));
  return std::make_unique<TgtPDParser>(nullptr, crypt, allowStreams, std::move(lexer));
}

std::string Written(TgtPDBaseObject& object) {
  TgtMemoryStream out;
  object.SaveToStream(out, false, nullptr);
  return out.Data();
}

TEST(ParserTest, ReferencesNeedBothNumbersAndR) {
  // Two numbers become a reference only when the next token is exactly R. Rx leaves 12 and 0 as
  // integers and adds a null, which therefore sits at index 3.
  auto parser = ParserOver("[12 0 R 12 0 Rx 7 8]");
  auto array = parser->GetObject();
  ASSERT_TRUE(array->IsArray());
  // A stray keyword where a value belongs is read, and written, as null.
  EXPECT_EQ(Written(*array), "[ 12 0 R 12 0 null 7 8 ]");
  auto& elements = static_cast<TgtPDArray&>(*array);
  EXPECT_TRUE(elements.GetRefObj(0)->IsIndirectRef());
  EXPECT_EQ(elements.GetRefObj(0)->ObjNumber(), 12u);
  EXPECT_TRUE(elements.GetRefObj(3)->IsNull());
}

TEST(ParserTest, NestedDictionaryKeepsFileOrder) {
  auto parser = ParserOver("<< /A 1 /B [1 2] /C << /S (x) >> >> trailer");
  auto object = parser->GetObject();
  ASSERT_TRUE(object->IsDict());
  // Written out before the lookups below, because a lookup can change the order in which entries
  // are saved.
  EXPECT_EQ(Written(*object), "<</A 1 /B [ 1 2 ] /C <</S (x) >> >>");
  auto& dict = static_cast<TgtPDDictionary&>(*object);
  EXPECT_TRUE(dict.LookUp("C")->IsDict());
  EXPECT_TRUE(dict.LookUp("C")->IsDirect());
  EXPECT_FALSE(dict.IsChanged());
  EXPECT_TRUE(parser->Current().IsCommand("trailer"));
}

TEST(ParserTest, MalformedContainersEndCleanly) {
  // In the row with the repeated key, the surviving entry also takes the later position, after B.
  const std::pair<const char*, const char*> cases[] = {
      {"[1 2", "[ 1 2 ]"},                        // array cut off by the end
      {"<< /A 1 /B", "<</A 1 >>"},                // dictionary cut off after a key
      {"<< /A 1 5 /B 2 >>", "<</A 1 /B 2 >>"},    // a key that is not a name is skipped
      {"<< /A (open", "<</A (open) >>"},          // unterminated string inside
      {"<< /A > /B 2 >>", "<</A null /B 2 >>"},   // an error where a value belongs is null
      {"<< /A >>", "<<>>"},                       // a key without a value is dropped
      {"<< /A 1 /B 2 /A 3 >>", "<</B 2 /A 3 >>"},  // a key given twice: the last value
  };
  for (const auto& [input, expected] : cases) {
    // The parser is a temporary that is gone after this statement, so the object has to remain
    // usable without it.
    auto object = ParserOver(input)->GetObject();
    EXPECT_EQ(Written(*object), expected) << input;
  }
}

TEST(ParserTest, DeepNestingDoesNotExhaustTheStack) {
  // The depth limit lies somewhere between the two inputs: 200 levels pass without raising the
  // flag, and 100000 raise it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  auto parser = ParserOver(deep);
  auto object = parser->GetObject();
  EXPECT_TRUE(object->IsArray());
  // What came back is cut short, and the parser says so.
  EXPECT_TRUE(parser->NestedTooDeep());
  auto shallow = ParserOver(std::string(200, '[') + std::string(200, ']'));
  EXPECT_TRUE(shallow->GetObject()->IsArray());
  EXPECT_FALSE(shallow->NestedTooDeep());
  const std::string dicts = std::string(50000 * 3, ' ');
  std::string nestedDicts;
  // None of these dictionaries is closed, so excessive depth and a missing end come together, and
  // a dictionary must still be returned.
  for (int i = 0; i < 50000; ++i) nestedDicts += "<</A ";
  EXPECT_TRUE(ParserOver(nestedDicts)->GetObject()->IsDict());
}

struct StreamCase {
  const char* label;
  std::string input;
  std::string data;
};

class StreamDataTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamDataTest, CutsTheDataAtEndstream) {
  auto parser = ParserOver(GetParam().input);
  auto object = parser->GetObject();
  ASSERT_TRUE(object->IsStream()) << object->GetTypeName();
  auto& stream = static_cast<TgtPDStream&>(*object);
  EXPECT_EQ(stream.GetDecodedData(), GetParam().data);
}

// Length is believed when a closing keyword follows the bytes it covers: with 20 the data keeps
// its inner endstream, while with 2 or 99 the end is searched for instead. The search drops an LF
// or CR LF before the keyword but keeps a lone CR, which could be data. The text obj5 0 obj_
// closes nothing, since obj must stand as a word of its own.
INSTANTIATE_TEST_SUITE_P(
    Endings, StreamDataTest,
    ::testing::Values(
        StreamCase{"crlf", "<</Length 5>>stream\r\nhello\r\nendstream", "hello"},
        StreamCase{"lf", "<</Length 5>>stream\nhello\nendstream", "hello"},
        StreamCase{"lone cr stays without length", "<<>>stream\r\nhello\rendstream", "hello\r"},
        StreamCase{"lone cr ends data of trusted length", "<</Length 5>>stream\r\nhello\rendstream",
                   "hello"},
        StreamCase{"wrong length", "<</Length 99>>stream\r\nhello\r\nendstream", "hello"},
        StreamCase{"length too short", "<</Length 2>>stream\nhello\nendstream", "hello"},
        StreamCase{"no length", "<<>>stream\nhello\nendstream", "hello"},
        StreamCase{"trusted length keeps inner keyword",
                   "<</Length 20>>stream\nabc endstream xyz 12\nendstream", "abc endstream xyz 12"},
        StreamCase{"filtered", "<</Filter/ASCIIHexDecode>>stream\n48 69>\nendstream", "Hi"},
        // Where the data starts: after blanks and one end of line, whichever
        // of CR LF, LF or a lone CR; without an end of line, at once.
        StreamCase{"keyword then lone cr", "<</Length 5>>stream\rhello\nendstream", "hello"},
        StreamCase{"keyword then blanks and eol", "<</Length 5>>stream  \t\r\nhello\nendstream", "hello"},
        StreamCase{"keyword then blanks and data", "<<>>stream  hello\nendstream", "hello"},
        StreamCase{"keyword then data", "<</Length 5>>streamhello\nendstream", "hello"},
        StreamCase{"keyword then delimiter data", "<<>>stream(hi)\nendstream", "(hi)"},
        // Where it ends without endstream: at the object's end or the next
        // object, never further.
        StreamCase{"endobj after trusted length", "<</Length 5>>stream\nhello\nendobj 2 0 obj", "hello"},
        StreamCase{"endobj closes", "<</Length 50>>stream\nhello\r\nendobj\n2 0 obj<<>>", "hello"},
        StreamCase{"next header closes", "<<>>stream\nhello\n12 0 obj\n(x) endstream", "hello"},
        StreamCase{"object words in data", "<<>>stream\nobjects 1 obj5 0 obj_\nendstream",
                   "objects 1 obj5 0 obj_"}),
    [](const auto& info) {
      std::string name = info.param.label;
      for (char& c : name) {
        // The labels in this table hold only letters and spaces, so this is enough; gtest would
        // reject a name with other punctuation.
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST(ParserTest, StreamThatNothingClosesRunsToItsLengthOrTheEnd) {
  const std::string data(6000, 'x');
  // With nothing to close the stream, Length decides as far as the input reaches: 3000 cuts the
  // data short, and 9000 is capped at the 6000 bytes present.
  for (const auto& [length, expected] : {std::pair{3000, 3000u}, std::pair{6000, 6000u},
                                         std::pair{9000, 6000u}}) {
    auto parser = ParserOver("<</Length " + std::to_string(length) + ">>stream\n" + data);
    auto object = parser->GetObject();
    ASSERT_TRUE(object->IsStream());
    EXPECT_EQ(static_cast<TgtPDStream&>(*object).GetDecodedData().size(), expected) << length;
  }
}

TEST(ParserTest, ParsingGoesOnAtTheObjectThatClosedAStream) {
  auto parser = ParserOver("<</Length 99>>stream\nabc\n7 0 obj (next)");
  ASSERT_TRUE(parser->GetObject()->IsStream());
  // The header that ended the stream is still unread, so its first number comes back as the next
  // object. No R follows, so it does not become a reference.
  EXPECT_EQ(parser->GetObject()->GetNumber(), 7);
}

TEST(ParserTest, StrayTokensAsValuesAreNull) {
  auto parser = ParserOver("<< /Lang abc /Bad } /List [1 nope >] /Pages 2 0 R >>");
  auto object = parser->GetObject();
  // Written back, every value has a token of its own.
  EXPECT_EQ(Written(*object), "<</Lang null /Bad null /List [ 1 null null ] /Pages 2 0 R >>");
  const auto* dict = As<TgtPDDictionary>(object.get());
  ASSERT_NE(dict, nullptr);
  ASSERT_EQ(dict->GetLength(), 4u);
  EXPECT_TRUE(dict->LookupRefObj("Lang")->IsNull());
  EXPECT_TRUE(dict->LookupRefObj("Bad")->IsNull());
  const auto* list = As<TgtPDArray>(dict->LookupRefObj("List"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetLength(), 3u);
  EXPECT_TRUE(list->Get(1)->IsNull());
  EXPECT_TRUE(list->Get(2)->IsNull());
  // LookupRefObj hands out the stored reference without following it.
  EXPECT_TRUE(dict->LookupRefObj("Pages")->IsIndirectRef());
}

TEST(ParserTest, ObjectKeywordsEndAnUnfinishedContainer) {
  // The keyword closes both the open array and the dictionary around it. A keeps the partial
  // array, and B from the next object is not drawn in, hence a length of 1.
  auto parser = ParserOver("<< /A [1 2 endobj 3 0 obj << /B 1 >>");
  auto first = parser->GetObject();
  ASSERT_TRUE(first->IsDict());
  EXPECT_EQ(static_cast<TgtPDDictionary&>(*first).GetLength(), 1u);
  EXPECT_TRUE(parser->Current().IsCommand("endobj"));
}

TEST(ParserTest, ParsingContinuesAfterAStream) {
  auto parser = ParserOver("<</Length 3>>stream\r\nabc\r\nendstream endobj 5");
  ASSERT_TRUE(parser->GetObject()->IsStream());
  EXPECT_TRUE(parser->Current().IsCommand("endobj"));
  // endobj is not part of the stream object, so the caller has to step over it before asking for
  // the next one.
  parser->Shift();
  EXPECT_EQ(parser->GetObject()->GetNumber(), 5);
}

TEST(ParserTest, StreamsCanBeRefused) {
  // With streams refused, the dictionary comes back alone and the keyword stays current, so the
  // caller can see that data follows.
  auto parser = ParserOver("<</Length 3>>stream\r\nabc\r\nendstream", false);
  EXPECT_TRUE(parser->GetObject()->IsDict());
  EXPECT_TRUE(parser->Current().IsCommand("stream"));
}

TEST(ParserTest, LargeStreamSearchCrossesBlockBoundaries) {
  std::string data(200000, 'd');
  // The e followed by d matches only the first letter of endstream; the search must drop that
  // partial match and keep the byte as data.
  data[65530] = 'e';  // a near miss of the keyword around a block edge
  auto parser = ParserOver("<<>>stream\n" + data + "\nendstream");
  auto object = parser->GetObject();
  ASSERT_TRUE(object->IsStream());
  EXPECT_EQ(static_cast<TgtPDStream&>(*object).GetDecodedData(), data);
}

TEST(ParserTest, InlineImageDataIsNotTokenised) {
  auto parser = ParserOver("BI /W 1 /H 1 ID \x01)(\xFF EI Q");
  std::vector<std::string> seen;
  while (!parser->Current().IsCommand("ID")) parser->Shift();
  // At ID the lookahead is not filled from the input: the bytes that follow include brackets,
  // which the lexer would take for string delimiters.
  EXPECT_EQ(parser->InlineImageState(), 1);
  EXPECT_TRUE(parser->Next().IsNull());  // placeholder, not a token of the binary data
  // The interpreter reads the image bytes from the lexer until EI.
  auto& lexer = parser->GetLexer();
  std::string image;
  // A negative LookChar means the end of the input and stops the loop if EI never comes. Otherwise
  // it stops once the last three bytes are a space and EI; the marker ends up in image too, so
  // only the first four bytes are compared.
  while (lexer.LookChar() >= 0) {
    image.push_back(static_cast<char>(lexer.GetChar()));
    if (image.size() >= 3 && image.compare(image.size() - 3, 3, " EI") == 0) break;
  }
  EXPECT_EQ(image.substr(0, 4), "\x01)(\xFF");
  // Moves past ID and the placeholder; tokenising resumes behind the EI just read, so the next
  // object is Q.
  parser->Shift();
  auto next = parser->GetObject();
  EXPECT_TRUE(next->IsCommand("Q"));
}

// Reverses bytes, so decryption is visible in the result.
class ReversingHook : public TgtPDDecryptionHook {
 public:
  std::string DecryptString(const std::string& bytes, std::uint32_t obj, std::uint32_t) override {
    lastObject = obj;
    return std::string(bytes.rbegin(), bytes.rend());
  }
  TgtStreamPtr DecryptStream(TgtStreamPtr raw, std::uint32_t obj, std::uint32_t) override {
    lastObject = obj;
    std::string bytes = raw->ReadAll();
    return std::make_shared<TgtMemoryStream>(std::string(bytes.rbegin(), bytes.rend()));
  }
  // Object number from the latest call of either override; 0 until one of them runs.
  std::uint32_t lastObject = 0;
};

TEST(ParserTest, DecryptsStringsAndStreamsOnlyWithATarget) {
  ReversingHook hook;
  // The 7 reaches the hook together with the data. Strings are decoded before decryption: <6465>
  // arrives as the bytes de, is reversed to ed and is written as a literal.
  TgtPDDecryptTarget target{7, 0};
  auto object = ParserOver("[(abc) <6465>]", true, &hook)->GetObject(&target);
  EXPECT_EQ(Written(*object), "[ (cba) (ed) ]");
  EXPECT_EQ(hook.lastObject, 7u);
  // A hook without a target leaves strings as they are.
  auto plain = ParserOver("[(abc)]", true, &hook)->GetObject();
  EXPECT_EQ(Written(*plain), "[ (abc) ]");
  // The data is cut at endstream before the hook sees it; otherwise the keyword would be reversed
  // along with it.
  auto stream = ParserOver("<<>>stream\nxyz\nendstream", true, &hook)->GetObject(&target);
  ASSERT_TRUE(stream->IsStream());
  EXPECT_EQ(static_cast<TgtPDStream&>(*stream).GetDecodedData(), "zyx");
}

}  // namespace
}  // namespace rotulix::pdf
