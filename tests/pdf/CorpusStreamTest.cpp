// Decodes every stream of the real-world corpus files through our parser and
// filter chains and compares the bytes with what qpdf decodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "pdf/bytes/FileStream.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDParser.h"
#include "pdf/core/PDStream.h"
#include "tests/support/Base64.h"
#include "tests/support/Corpus.h"
#include "tests/support/RunCommand.h"

namespace rotulix::pdf {
namespace {

namespace fs = std::filesystem;

// Streams found by walking the file top to bottom; a later definition of the
// same number (an incremental update) replaces an earlier one.
struct StreamBytes {
  std::string decoded;
  std::string raw;
};

std::map<int, StreamBytes> DecodedStreams(const fs::path& path) {
  std::map<int, StreamBytes> streams;
  auto file = std::make_shared<TgtFileStream>(path, TgtFileMode::fmOpenRead);
  TgtPDParser parser(nullptr, nullptr, true, std::make_unique<TgtPDLexer>(file));
  int previous = 0, last = 0, integers = 0;
  while (!parser.Current().IsEOF()) {
    if (parser.Current().IsCommand("obj") && integers >= 2) {
      parser.Shift();
      auto body = parser.GetObject();
      if (auto* stream = As<TgtPDStream>(body.get())) {
        streams[previous] = {stream->GetDecodedData(), stream->GetRawData()};
      }
      integers = 0;
      continue;
    }
    auto token = parser.GetObject();
    if (const auto* integer = As<TgtPDInteger>(token.get())) {
      previous = last;
      last = integer->GetValue();
      ++integers;
    } else {
      integers = 0;
    }
  }
  return streams;
}

bool UsesImageCodec(const nlohmann::json& dict) {
  if (!dict.contains("/Filter")) return false;
  const auto& filter = dict["/Filter"];
  const auto isCodec = [](const nlohmann::json& name) {
    static const std::set<std::string> codecs = {"/DCTDecode", "/DCT", "/JPXDecode",
                                                 "/JBIG2Decode", "/CCITTFaxDecode", "/CCF"};
    return name.is_string() && codecs.count(name.get<std::string>()) > 0;
  };
  if (filter.is_array()) return std::any_of(filter.begin(), filter.end(), isCodec);
  return isCodec(filter);
}

// 005 is encrypted (decryption is tested apart); 017 is damaged so badly
// that peers disagree on what it holds.
std::vector<fs::path> CorpusFiles() { return test::CorpusFiles({"005-", "017-"}); }

class CorpusStreamTest : public ::testing::TestWithParam<fs::path> {};
// Without the corpus there is nothing to instantiate; the suite is then empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusStreamTest);

TEST_P(CorpusStreamTest, DecodedStreamsMatchQpdf) {
  const fs::path& path = GetParam();
  const auto qpdf = test::RunCommand("qpdf --json=2 --json-stream-data=inline "
                                     "--decode-level=specialized " +
                                     test::ShellQuote(path.string()) + " 2>/dev/null");
  ASSERT_FALSE(qpdf.output.empty()) << "qpdf produced no JSON";
  const auto json = nlohmann::json::parse(qpdf.output);
  const auto ours = DecodedStreams(path);
  int compared = 0;
  for (const auto& [key, value] : json["qpdf"][1].items()) {
    if (!value.contains("stream") || !value["stream"].contains("data")) continue;
    const int number = std::stoi(key.substr(4));
    const auto found = ours.find(number);
    if (found == ours.end()) continue;  // lives in an object stream, or unreachable
    const std::string expected = test::DecodeBase64(value["stream"]["data"].get<std::string>());
    // qpdf leaves a stream whole when its chain ends in an image codec it
    // does not decode at this level; then its data is the raw bytes.
    const std::string& ours = UsesImageCodec(value["stream"]["dict"]) ? found->second.raw
                                                                     : found->second.decoded;
    EXPECT_EQ(ours.size(), expected.size()) << "object " << number;
    EXPECT_TRUE(ours == expected) << "object " << number;
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusStreamTest, ::testing::ValuesIn(CorpusFiles()),
                         [](const auto& info) { return test::CorpusTestName(info.param); });

}  // namespace
}  // namespace rotulix::pdf
