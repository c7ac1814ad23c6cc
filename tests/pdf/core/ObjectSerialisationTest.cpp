/*
 * Checks the exact bytes PDF objects write for themselves and the text the number formatters give.
 * Each table row builds an object through its factory, and Saved writes it to a memory stream for
 * a byte-for-byte comparison. The formatter tests call FormatReal and FormatFixed directly; one of
 * them swaps the process-wide locale and has to put it back, since later tests in the same process
 * share it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <locale>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/NumberFormat.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/core/PDTokens.h"

namespace rotulix::pdf {
namespace {

// Also checks that the count SaveToStream reports equals the number of bytes that reached the
// stream, so a wrong count fails a row even when its text is right.
std::string Saved(TgtPDBaseObject& object) {
  TgtMemoryStream out;
  const std::uint32_t written = object.SaveToStream(out, false, nullptr);
  EXPECT_EQ(written, out.Data().size());
  return out.Data();
}

// Holds a factory instead of an object because gtest copies its parameters, which a unique_ptr
// member would prevent.
struct SerialCase {
  const char* label;
  std::function<std::unique_ptr<TgtPDBaseObject>()> make;
  std::string expected;
};

class DirectFormTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(DirectFormTest, WritesExactBytes) {
  auto object = GetParam().make();
  EXPECT_EQ(Saved(*object), GetParam().expected);
  // Writing never changes the stored value: a second save is identical.
  EXPECT_EQ(Saved(*object), GetParam().expected);
}

// Shared by two rows that differ only in a lookup before saving. The keys go in out of
// alphabetical order, so a change of order shows in the output.
std::unique_ptr<TgtPDDictionary> TypePagesCount() {
  auto dict = std::make_unique<TgtPDDictionary>();
  dict->Add("Type", std::make_unique<TgtPDName>("Pages"));
  dict->Add("Pages", std::make_unique<TgtPDIndirectRef>(3, 0));
  dict->Add("Count", std::make_unique<TgtPDInteger>(2));
  return dict;
}

// Reals are expected without an exponent: 1.5e-7 becomes 0.00000015. In literal strings the
// brackets, the backslash and the controls with a short escape gain a backslash, while \x01 and
// \xE9 go out as raw bytes.
INSTANTIATE_TEST_SUITE_P(
    Objects, DirectFormTest,
    ::testing::Values(
        SerialCase{"true", [] { return std::make_unique<TgtPDBoolean>(true); }, "true"},
        SerialCase{"false", [] { return std::make_unique<TgtPDBoolean>(false); }, "false"},
        SerialCase{"negative", [] { return std::make_unique<TgtPDInteger>(-42); }, "-42"},
        SerialCase{"zero", [] { return std::make_unique<TgtPDInteger>(0); }, "0"},
        SerialCase{"tenth", [] { return std::make_unique<TgtPDReal>(0.1); }, "0.1"},
        SerialCase{"integral real", [] { return std::make_unique<TgtPDReal>(100.0); }, "100"},
        SerialCase{"negative half", [] { return std::make_unique<TgtPDReal>(-0.5); }, "-0.5"},
        SerialCase{"third", [] { return std::make_unique<TgtPDReal>(1.0 / 3.0); },
                   "0.333333333333333"},
        SerialCase{"quarter", [] { return std::make_unique<TgtPDReal>(-12.25); }, "-12.25"},
        SerialCase{"tiny", [] { return std::make_unique<TgtPDReal>(1.5e-7); }, "0.00000015"},
        SerialCase{"huge", [] { return std::make_unique<TgtPDReal>(1.5e17); },
                   "150000000000000000"},
        SerialCase{"name with space", [] { return std::make_unique<TgtPDName>("A#20B"); },
                   "/A#20B"},
        SerialCase{"name with plus", [] { return std::make_unique<TgtPDName>("F#2B1"); }, "/F+1"},
        SerialCase{"name delimiters",
                   [] {
                     auto name = std::make_unique<TgtPDName>("");
                     // The constructor reads # escapes, as F#2B1 coming out as F+1 shows, whereas
                     // SetName takes plain text. The # given here is therefore a character to
                     // escape and is written as #23.
                     name->SetName("a(b)/c#d");
                     return name;
                   },
                   "/a#28b#29#2Fc#23d"},
        SerialCase{"literal escapes",
                   [] { return std::make_unique<TgtPDString>("a(b)c\\\r", false); },
                   "(a\\(b\\)c\\\\\\r)"},
        SerialCase{"literal controls",
                   [] { return std::make_unique<TgtPDString>("\b\t\n\f\x01\xE9", false); },
                   "(\\b\\t\\n\\f\x01\xE9)"},
        SerialCase{"empty literal", [] { return std::make_unique<TgtPDString>("", false); },
                   "()"},
        SerialCase{"hex", [] { return std::make_unique<TgtPDString>("4E6F", true); }, "<4E6F>"},
        SerialCase{"null", [] { return std::make_unique<TgtPDNull>(); }, "null"},
        SerialCase{"reference", [] { return std::make_unique<TgtPDIndirectRef>(12, 3); },
                   "12 0 R"},
        SerialCase{"empty array", [] { return std::make_unique<TgtPDArray>(); }, "[ ]"},
        SerialCase{"array",
                   [] {
                     auto array = std::make_unique<TgtPDArray>();
                     array->Add(std::make_unique<TgtPDInteger>(1));
                     array->Add(std::make_unique<TgtPDIndirectRef>(5, 0));
                     array->Add(std::make_unique<TgtPDName>("N"));
                     return array;
                   },
                   "[ 1 5 0 R /N ]"},
        SerialCase{"empty dictionary", [] { return std::make_unique<TgtPDDictionary>(); },
                   "<<>>"},
        SerialCase{"dictionary in insertion order", [] { return TypePagesCount(); },
                   "<</Type /Pages /Pages 3 0 R /Count 2 >>"},
        SerialCase{"dictionary after a lookup",
                   [] {
                     auto dict = TypePagesCount();
                     // The lookup affects later output: the same entries are now written as Count,
                     // Pages, Type, which is key order.
                     dict->LookUp("Type");
                     return dict;
                   },
                   "<</Count 2 /Pages 3 0 R /Type /Pages >>"},
        SerialCase{"indirect empty dictionary",
                   [] { return std::make_unique<TgtPDDictionary>(nullptr, 7, 0); },
                   "7 0 obj\r\n<<>>\r\nendobj\r\n"},
        SerialCase{"indirect array",
                   [] {
                     // Made with 4 and 2, yet the header reads 4 0 obj, just as the reference made
                     // with 12 and 3 is written 12 0 R: the second number goes out as 0.
                     auto array = std::make_unique<TgtPDArray>(nullptr, 4, 2);
                     array->Add(std::make_unique<TgtPDBoolean>(true));
                     return array;
                   },
                   "4 0 obj\r\n[ true ]\r\nendobj\r\n"},
        SerialCase{"indirect integer", [] { return std::make_unique<TgtPDInteger>(9, 3, 0); },
                   "3 0 obj\r\n9\r\nendobj\r\n"},
        SerialCase{"indirect stream",
                   [] {
                     auto dict = std::make_shared<TgtPDDictionary>();
                     dict->Add("Length", std::make_unique<TgtPDInteger>(5));
                     return std::make_unique<TgtPDStream>(
                         std::make_shared<TgtMemoryStream>("hello"), 8, 0, dict);
                   },
                   "8 0 obj\r\n<</Length 5 >>\r\nstream\r\nhello\r\nendstream\r\nendobj\r\n"}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores here and wants unique names, so labels
      // must still differ after the replacement.
      std::string name = info.param.label;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// A Portuguese desktop formats numbers with a comma; PDF syntax must not.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(NumberFormatTest, IgnoresTheUserLocale) {
  // The locale takes ownership of the facet, so the bare new needs no delete. A failed EXPECT does
  // not leave the function, so the restoring line below is still reached.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  EXPECT_EQ(FormatReal(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(FormatFixed(0.5, 4), "0.5000");
  std::locale::global(previous);
}

TEST(NumberFormatTest, FixedNeverWritesNegativeZero) {
  // Rounded to three places this value is zero, and the minus sign goes with the lost digits.
  EXPECT_EQ(FormatFixed(-0.00001, 3), "0.000");
  EXPECT_EQ(FormatFixed(-1.5, 3), "-1.500");
}

TEST(NumberFormatTest, RealsRoundToFifteenSignificantDigits) {
  EXPECT_EQ(FormatReal(612.0), "612");
  // In doubles this sum is 0.30000000000000004; fifteen significant digits round the tail away. In
  // the last case below, twelve digits stand before the point, which leaves three after it:
  // .345678 becomes .346.
  EXPECT_EQ(FormatReal(0.1 + 0.2), "0.3");
  EXPECT_EQ(FormatReal(-0.0), "0");
  EXPECT_EQ(FormatReal(123456789012.345678), "123456789012.346");
}

}  // namespace
}  // namespace rotulix::pdf
