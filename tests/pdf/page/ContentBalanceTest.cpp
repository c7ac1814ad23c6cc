// What a page's content leaves open, read from its operators, and the
// operators that seal it off from drawing that follows.
#include "pdf/page/PDContentBalance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/core/PDDictionary.h"
#include "pdf/page/PDContentReader.h"

namespace rotulix::pdf {
namespace {

// Checks how page content is read and sealed. A scan takes a page's streams in order and yields a
// prefix of q operators, covering restores that have no save, and a suffix that closes what is
// still open, innermost first. One extra q and Q pair wraps even empty content. The content reader
// is then tested directly, first on sound input and then on damaged input, where it must still
// reach an end.
struct BalanceCase {
  const char* name;
  std::vector<std::string> streams;
  const char* prefix;
  const char* suffix;
};

class ContentBalanceTest : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(ContentBalanceTest, SealsWhatTheContentLeavesOpen) {
  TgtContentBalanceScan scan;
  for (const std::string& stream : GetParam().streams) scan.Add(stream);
  EXPECT_EQ(scan.Result().Prefix(), GetParam().prefix);
  EXPECT_EQ(scan.Result().Suffix(), GetParam().suffix);
}

// The prefix holds one q plus one for each surplus Q: Q Q Q gives four, of which the content uses
// up three and the suffix closes the last. Likewise q q leaves two saves open, so the suffix has
// three Q. In AcrossStreams the first Q of the last stream matches the q of the first stream, and
// just the second is surplus. Names must stay unique and alphanumeric, as gtest builds test names
// from them.
INSTANTIATE_TEST_SUITE_P(
    Contents, ContentBalanceTest,
    ::testing::Values(
        BalanceCase{"Balanced", {"q 1 0 0 1 5 5 cm 0 0 10 10 re f Q"}, "q\n", "Q\n"},
        // A matrix set at the top level is undone by the one restore.
        BalanceCase{
            "MatrixLeftSet", {"0.75 0 0 -0.75 0 792 cm 1 1 1 rg 0 0 794 1123 re f"}, "q\n", "Q\n"},
        BalanceCase{"ThreeSurplusRestores",
                    {"Q Q Q 0.5 0 0 0.5 100 100 cm 0 0 1 1 re f"},
                    "q\nq\nq\nq\n",
                    "Q\n"},
        BalanceCase{"SavesLeftOpen", {"q q 2 0 0 2 0 0 cm"}, "q\n", "Q\nQ\nQ\n"},
        BalanceCase{"EndsInsideText", {"BT /F1 12 Tf 10 10 Td (x) Tj"}, "q\n", "ET\nQ\n"},
        BalanceCase{
            "EndsInsideOptionalContent", {"/OC /oc1 BDC 0 0 10 10 re f"}, "q\n", "EMC\nQ\n"},
        // Marked content opened in the text object is closed before it.
        BalanceCase{"MarkedInsideOpenText",
                    {"/OC /a BDC BT /Span << /MCID 3 >> BDC (x) Tj"},
                    "q\n",
                    "EMC\nET\nEMC\nQ\n"},
        BalanceCase{"PathNeverPainted", {"q Q 0 0 m 10 10 l"}, "q\n", "n\nQ\n"},
        // The streams of one page are one content: state crosses them.
        BalanceCase{"AcrossStreams", {"q /OC /a BDC", "EMC", "Q Q"}, "q\nq\n", "Q\n"},
        BalanceCase{"OperatorsInStringsAndImagesDoNotCount",
                    {"BT (Q Q q ET) Tj ET BI /W 2 /H 1 /BPC 8 /CS /G ID QQ EI Q"},
                    "q\nq\n",
                    "Q\n"},
        BalanceCase{"FilteredInlineImageEndsAtEI",
                    {"BI /W 4 /H 4 /BPC 8 /F /AHx ID 51515151 > EI q"},
                    "q\n",
                    "Q\nQ\n"},
        BalanceCase{"EmptyContent", {""}, "q\n", "Q\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentReaderTest, GivesOperatorsWithTheirOperands) {
  TgtPDContentReader reader(
      "1 0 0 1 72.5 -3 cm /GS1 gs [(A) -120 (B)] TJ /P << /MCID 7 >> BDC\n"
      "BI /W 1 /H 1 /BPC 8 /CS /G ID \xff EI Do");
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.Operator(), "cm");
  ASSERT_EQ(reader.OperandCount(), 6u);
  EXPECT_DOUBLE_EQ(reader.Number(4), 72.5);
  EXPECT_DOUBLE_EQ(reader.Number(5), -3);
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.Operator(), "gs");
  ASSERT_NE(reader.Name(0), nullptr);
  EXPECT_EQ(*reader.Name(0), "GS1");
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.Operator(), "TJ");
  ASSERT_EQ(reader.OperandCount(), 1u);
  // The brackets make one operand of the two strings and the number between them.
  EXPECT_TRUE(reader.Operands()[0]->IsArray());
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.Operator(), "BDC");
  ASSERT_EQ(reader.OperandCount(), 2u);
  EXPECT_TRUE(reader.Operands()[1]->IsDict());
  // The whole inline image arrives as a single BI; its one data byte, 0xFF, and its EI are
  // consumed with it, so Do comes next.
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.Operator(), "BI");
  ASSERT_NE(reader.InlineImage(), nullptr);
  EXPECT_NE(reader.InlineImage()->LookUp("W"), nullptr);
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.Operator(), "Do");
  // Nothing from the image or from earlier operators may carry over as an operand.
  EXPECT_EQ(reader.OperandCount(), 0u);
  EXPECT_FALSE(reader.Next());
  EXPECT_EQ(reader.Problems(), 0);
}

// Damaged content is read through to its end, its problems counted, and
// what it holds is bounded by its size.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(ContentReaderTest, MalformedContentIsCountedNotFatal) {
  const struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"StrayClosers", "] >> 0 0 m"},
      {"OpenArray", "[1 2 3"},
      {"OperandsWithoutOperator", "1 2 3"},
      {"DeepArrays", std::string(10000, '[') + "1" + std::string(10000, ']') + " TJ"},
      {"InlineImageNeverEnds", "BI /W 100 /H 100 /BPC 8 /F /Fl ID xxxx"},
      {"ManyOperands", Repeat("1 ", 100000) + "m"},
  };
  for (const auto& c : cases) {
    TgtPDContentReader reader(c.data);
    int operators = 0;
    while (reader.Next()) {
      ++operators;
      // ManyOperands puts 100000 numbers before one m, so the cap must hold while operands are
      // gathered.
      EXPECT_LE(reader.OperandCount(), TgtPDContentReader::kMaxOperands) << c.name;
    }
    EXPECT_GT(reader.Problems(), 0) << c.name;
    // No case spells more than one operator, so a higher count means that damaged bytes were taken
    // for operators.
    EXPECT_LE(operators, 2) << c.name;
  }
}

}  // namespace
}  // namespace rotulix::pdf
