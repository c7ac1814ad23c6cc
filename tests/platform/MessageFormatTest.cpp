/*
 * Checks that FormatText puts its arguments in place of numbered placeholders and leaves other
 * text alone.
 */
#include "platform/text/MessageFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace rotulix::platform {
namespace {

TEST(MessageFormat, FillsPlaceholdersInTheOrderThePatternNamesThem) {
  struct Case {
    const char* pattern;
    std::string expected;
  };
  const std::string file = "lista.csv";
  // A doubled opening brace gives one literal brace, so {{0}} becomes {0}} with both closing ones
  // kept. With two values, {2} stays as written, as does an unclosed {0.
  const Case cases[] = {
      {"{0}: cannot open: {1}", "lista.csv: cannot open: 12"},
      {"{1} (in {0})", "12 (in lista.csv)"},
      {"{0}, {0} and {1}", "lista.csv, lista.csv and 12"},
      {"{{0}} is {0}", "{0}} is lista.csv"},
      {"{2} {x} {} {0", "{2} {x} {} {0"},
      {"no values", "no values"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatText(c.pattern, file, 12), c.expected) << c.pattern;
  }
}

TEST(MessageFormat, AValueIsNeverReadAsAPattern) {
  // The inserted {1}{{ must come out whole; a second scan would turn it into 7{.
  EXPECT_EQ(FormatText("name: {0}; row {1}", "{1}{{", 7u), "name: {1}{{; row 7");
}

}  // namespace
}  // namespace rotulix::platform
