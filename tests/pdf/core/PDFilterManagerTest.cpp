/*
 * Exercises the step that turns a stream dictionary and its raw bytes into a decoded stream. A
 * test builds a dictionary with the small helpers, passes it with encoded data to GetFilter, and
 * reads the stream at the top of the resulting chain, which draws on the raw data at the bottom.
 * The expected values cover the choice of filter, the pairing of parameters with filters, and the
 * fallback to raw or partly decoded bytes when an entry cannot be used.
 */
#include <gtest/gtest.h>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDFilterManager.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDTokens.h"
#include "pdf/filters/FilterStream.h"
#include "pdf/filters/ImageFilters.h"
#include "tests/pdf/filters/FilterTestSupport.h"

namespace rotulix::pdf {
namespace {

using test::Bytes;
using test::Mem;

std::unique_ptr<TgtPDBaseObject> Name(const char* value) {
  return std::make_unique<TgtPDName>(value);
}

std::unique_ptr<TgtPDBaseObject> Names(std::initializer_list<const char*> values) {
  auto array = std::make_unique<TgtPDArray>();
  for (const char* v : values) array->Add(Name(v));
  return array;
}

std::unique_ptr<TgtPDDictionary> Params(std::initializer_list<std::pair<const char*, int>> ints) {
  auto dict = std::make_unique<TgtPDDictionary>();
  for (const auto& [key, value] : ints) dict->Add(key, std::make_unique<TgtPDInteger>(value));
  return dict;
}

// Works on unsigned char so that bytes from 0x80 up shift to 8..15; a signed char could give a
// negative index. No closing > is added: callers append it where they want an explicit end of
// data.
std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::string Decoded(const std::shared_ptr<TgtPDDictionary>& dict, std::string_view raw) {
  auto stream = TgtPDFilterManager::GetFilter(dict, Mem(raw));
  // The result must refer to the very dictionary passed in, not a copy, so the addresses are
  // compared.
  EXPECT_EQ(stream->GetDict(), dict.get());
  return stream->GetStream()->ReadAll();
}

const std::string kText = "BT /F1 12 Tf 72 712 Td (Rotulix) Tj ET";
// Up-predicted rows of four bytes and what they decode to.
const std::string kPredicted = Bytes({2, 1, 2, 3, 4, 2, 1, 1, 1, 1});
// Tag 2 means add the byte above. The first row has zeros above it and gives 1 2 3 4; the second
// adds 1 to each of those and gives 2 3 4 5.
const std::string kUnpredicted = Bytes({1, 2, 3, 4, 2, 3, 4, 5});

TEST(PDFilterManager, NoFilterReadsTheRawData) {
  auto dict = std::make_shared<TgtPDDictionary>();
  dict->Add("Length", std::make_unique<TgtPDInteger>(3));
  EXPECT_EQ(Decoded(dict, "raw"), "raw");
}

TEST(PDFilterManager, SingleFilterByLongAndShortName) {
  for (const char* name : {"FlateDecode", "Fl"}) {
    auto dict = std::make_shared<TgtPDDictionary>();
    dict->Add("Filter", Name(name));
    EXPECT_EQ(Decoded(dict, test::ZlibCompress(kText)), kText) << name;
  }
  // For RL, length byte 1 means copy the next two bytes, and 128 ends the data. In A85 five
  // characters give four bytes, and the final pair DZ gives the last one.
  const std::pair<const char*, std::string> cases[] = {
      {"AHx", "4E6F>"},
      {"A85", "87cURDZ~>"},
      {"RL", Bytes({1, 'N', 'o', 128})},
      {"LZW", Bytes({0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01})}};
  const std::string expected[] = {"No", "Hello", "No", "-----A---B"};
  // Both tables are indexed together, so a new case needs an entry in each and a higher bound.
  for (std::size_t i = 0; i < 4; ++i) {
    auto dict = std::make_shared<TgtPDDictionary>();
    dict->Add("Filter", Name(cases[i].first));
    EXPECT_EQ(Decoded(dict, cases[i].second), expected[i]) << cases[i].first;
  }
}

TEST(PDFilterManager, ChainDecodesHexFirstThenInflates) {
  auto dict = std::make_shared<TgtPDDictionary>();
  dict->Add("Filter", Names({"ASCIIHexDecode", "FlateDecode"}));
  // Filters apply to the raw data from left to right, so encoding runs in reverse: compress first,
  // then hex.
  const std::string raw = Hex(test::ZlibCompress(kText)) + ">";
  auto stream = TgtPDFilterManager::GetFilter(dict, Mem(raw));
  EXPECT_EQ(stream->GetStream()->ReadAll(), kText);
  // The bottom of the chain is the raw data.
  TgtBaseStream* base = stream->GetStream()->GetBaseStream();
  ASSERT_NE(base, nullptr);
  // The decoders have already read from this base stream, so it is rewound before its full
  // contents are compared.
  base->Reset();
  EXPECT_EQ(base->ReadAll(), raw);
  // Reset on the top restarts every level.
  stream->GetStream()->Reset();
  EXPECT_EQ(stream->GetStream()->ReadAll(), kText);
}

TEST(PDFilterManager, PredictorParametersReachTheDecoder) {
  auto dict = std::make_shared<TgtPDDictionary>();
  dict->Add("Filter", Name("FlateDecode"));
  dict->Add("DecodeParms", Params({{"Predictor", 12}, {"Columns", 4}}));
  EXPECT_EQ(Decoded(dict, test::ZlibCompress(kPredicted)), kUnpredicted);
}

TEST(PDFilterManager, ParameterArrayGoesElementByElement) {
  auto dict = std::make_shared<TgtPDDictionary>();
  dict->Add("Filter", Names({"AHx", "Fl"}));
  auto params = std::make_unique<TgtPDArray>();
  // Parameters pair with filters by index: the null holds the place of AHx, so the predictor
  // settings land on Fl.
  params->Add(std::make_unique<TgtPDNull>());
  params->Add(Params({{"Predictor", 12}, {"Columns", 4}}));
  dict->Add("DecodeParms", std::move(params));
  EXPECT_EQ(Decoded(dict, Hex(test::ZlibCompress(kPredicted))), kUnpredicted);
}

TEST(PDFilterManager, EmptyParameterArrayMeansNoParameters) {
  auto dict = std::make_shared<TgtPDDictionary>();
  dict->Add("Filter", Name("FlateDecode"));
  dict->Add("DecodeParms", std::make_unique<TgtPDArray>());
  // Without a predictor the inflated bytes keep their row tags, so all ten come back instead of
  // eight.
  EXPECT_EQ(Decoded(dict, test::ZlibCompress(kPredicted)), kPredicted);
}

TEST(PDFilterManager, ParametersOfTheWrongKindTakeTheirDefaults) {
  auto dict = std::make_shared<TgtPDDictionary>();
  dict->Add("Filter", Name("FlateDecode"));
  auto params = Params({{"Predictor", 12}});
  // Only this wrongly typed entry is ignored; Predictor 12 still applies.
  params->Add("Columns", std::make_unique<TgtPDReal>(4.0));  // default 1 instead
  dict->Add("DecodeParms", std::move(params));
  // With one column every row is a tag and one byte: 2 1 -> 1, 2 2 -> 3 ...
  EXPECT_EQ(Decoded(dict, test::ZlibCompress(Bytes({2, 1, 2, 2, 2, 3}))), Bytes({1, 3, 6}));
}

TEST(PDFilterManager, ShortKeysFAndDPAreUsedWhenTheLongOnesAreMissing) {
  auto dict = std::make_shared<TgtPDDictionary>();
  dict->Add("F", Name("Fl"));
  dict->Add("DP", Params({{"Predictor", 12}, {"Columns", 4}}));
  EXPECT_EQ(Decoded(dict, test::ZlibCompress(kPredicted)), kUnpredicted);

  auto nullFilter = std::make_shared<TgtPDDictionary>();
  // A Filter entry that is null counts as missing, so the short key is still consulted.
  nullFilter->Add("Filter", std::make_unique<TgtPDNull>());
  nullFilter->Add("F", Name("AHx"));
  EXPECT_EQ(Decoded(nullFilter, "4E6F>"), "No");
}

TEST(PDFilterManager, UnknownFilterPassesTheRawBytesThrough) {
  auto dict = std::make_shared<TgtPDDictionary>();
  dict->Add("Filter", Name("Crypt2000"));
  auto stream = TgtPDFilterManager::GetFilter(dict, Mem("opaque bytes"));
  EXPECT_EQ(stream->GetStream()->GetType(), TgtStreamType::stEOF);
  // Twelve bytes do not divide into blocks of five, so the short remainder of two must come
  // through as well.
  EXPECT_EQ(test::DrainByBlocks(*stream->GetStream(), 5), "opaque bytes");
}

TEST(PDFilterManager, NonNameInTheChainPassesOnWhatWasDecodedSoFar) {
  auto dict = std::make_shared<TgtPDDictionary>();
  auto filters = std::make_unique<TgtPDArray>();
  filters->Add(Name("AHx"));
  // The chain stops here: the Fl after the number is not applied, and the result stays compressed.
  filters->Add(std::make_unique<TgtPDInteger>(5));
  filters->Add(Name("Fl"));
  dict->Add("Filter", std::move(filters));
  const std::string packed = test::ZlibCompress(kText);
  EXPECT_EQ(Decoded(dict, Hex(packed) + ">"), packed);
}

TEST(PDFilterManager, OddFilterEntriesReadTheRawData) {
  auto number = std::make_shared<TgtPDDictionary>();
  number->Add("Filter", std::make_unique<TgtPDInteger>(3));
  EXPECT_EQ(Decoded(number, "4E6F>"), "4E6F>");
  auto paramsOnly = std::make_shared<TgtPDDictionary>();
  // Parameters without a filter have no effect, so the row tags remain in the output.
  paramsOnly->Add("DecodeParms", Params({{"Predictor", 12}, {"Columns", 4}}));
  EXPECT_EQ(Decoded(paramsOnly, kPredicted), kPredicted);
  auto empty = std::make_shared<TgtPDDictionary>();
  empty->Add("Filter", std::make_unique<TgtPDArray>());
  EXPECT_EQ(Decoded(empty, "as is"), "as is");
}

TEST(PDFilterManager, SingleFilterInAnArrayKeepsItsPlainParameters) {
  auto dict = std::make_shared<TgtPDDictionary>();
  dict->Add("Filter", Names({"FlateDecode"}));
  dict->Add("DecodeParms", Params({{"Predictor", 12}, {"Columns", 4}}));
  EXPECT_EQ(Decoded(dict, test::ZlibCompress(kPredicted)), kUnpredicted);
}

TEST(PDFilterManager, ImageFiltersDeliverTheEncodedBytes) {
  for (const char* name :
       {"DCTDecode", "DCT", "CCITTFaxDecode", "CCF", "JPXDecode", "JBIG2Decode"}) {
    auto dict = std::make_shared<TgtPDDictionary>();
    dict->Add("Filter", Name(name));
    // The same bytes serve all six names, which works only because nothing is decoded. The
    // stFilter type tells these apart from an unknown filter, which reports stEOF.
    const std::string jpeg = Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'});
    auto stream = TgtPDFilterManager::GetFilter(dict, Mem(jpeg));
    EXPECT_EQ(stream->GetStream()->GetType(), TgtStreamType::stFilter) << name;
    EXPECT_EQ(stream->GetStream()->ReadAll(), jpeg) << name;
  }
}

TEST(PDFilterManager, ImageParametersAreKept) {
  auto params = Params({{"K", -1}, {"Columns", 2480}});
  params->Add("BlackIs1", std::make_unique<TgtPDBoolean>(true));
  auto ccitt = TgtPDFilterManager::MakeFilter("CCITTFaxDecode", params.get(), Mem("x"));
  // The cast to a reference throws std::bad_cast if the filter has another type, which fails the
  // test. EndOfBlock and Rows are not in the dictionary, so the values expected for them are
  // defaults.
  const auto& p = dynamic_cast<TgtCCITTStream&>(*ccitt).GetParams();
  EXPECT_EQ(p.K, -1);
  EXPECT_EQ(p.Columns, 2480);
  EXPECT_TRUE(p.BlackIs1);
  EXPECT_TRUE(p.EndOfBlock);
  EXPECT_EQ(p.Rows, 0);
  auto dct = TgtPDFilterManager::MakeFilter("DCTDecode", nullptr, Mem("x"));
  // A null parameter dictionary is accepted and leaves the colour transform at -1.
  EXPECT_EQ(dynamic_cast<TgtDCTStream&>(*dct).GetColorTransform(), -1);
}

TEST(PDFilterManager, MissingDictionaryOrDataRaise) {
  // Each missing argument has its own exception type, so a caller can tell the two apart.
  EXPECT_THROW(TgtPDFilterManager::GetFilter(nullptr, Mem("x")), ExInvalidObject);
  EXPECT_THROW(TgtPDFilterManager::GetFilter(std::make_shared<TgtPDDictionary>(), nullptr),
               ExInvalidStream);
}

}  // namespace
}  // namespace rotulix::pdf
