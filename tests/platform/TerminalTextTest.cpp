/*
 * Checks that text is escaped so that no control character reaches a terminal and the original
 * bytes can still be recovered. Each case is compared with its expected form, searched for raw
 * control bytes and decoded again by Unescape. The last test covers messages of several lines,
 * where one chosen character remains a line break.
 */
#include "platform/text/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace rotulix::platform {
namespace {

// Reads the escapes back, as a script that took the output would.
std::string Unescape(const std::string& shown) {
  std::string bytes;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    if (shown[at] != '\\') {
      bytes += shown[at];
      continue;
    }
    // A lone backslash at the end makes at() throw, which fails the test, where operator[] would
    // let it pass.
    const char kind = shown.at(++at);
    if (kind == 'x') {
      // For \x1b the two digits after x are read as 27; adding 2 stops on the last digit, and the
      // loop steps past it.
      bytes += static_cast<char>(std::stoi(shown.substr(at + 1, 2), nullptr, 16));
      at += 2;
    } else {
      bytes += kind == 't' ? '\t' : kind == 'n' ? '\n' : kind == 'r' ? '\r' : kind;
    }
  }
  return bytes;
}

bool HoldsRawControl(const std::string& shown) {
  for (const char c : shown) {
    // Where char is signed, 0xE9 is negative and would wrongly count as below 0x20 without the
    // cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

TEST(TerminalTextTest, HostileTextIsEscapedReversiblyAndTheRestKept) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Ana\x1b[2JSilva", "Ana\\x1b[2JSilva"},
      {"Ana\r\nSilva", "Ana\\r\\nSilva"},
      {"1º A\tManhã", "1º A\\tManhã"},
      {std::string("Ana\0Silva", 9), "Ana\\x00Silva"},
      {"C:\\Provas\\x1b", "C:\\\\Provas\\\\x1b"},
      {"Álvaro Conceição Ñúñez 李小龍 Ελένη", "Álvaro Conceição Ñúñez 李小龍 Ελένη"},
      {"Jos\xe9 \xff\xc3", "Jos\\xe9 \\xff\\xc3"},              // Latin-1 and a cut sequence
      {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong, surrogate
      {"a\x7f"
       "b\x07",
       "a\\x7fb\\x07"},
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},                                         // the C1 CSI
      {"linha\xe2\x80\xa8outra", "linha\\xe2\\x80\\xa8outra"},  // U+2028
      {"abc\xe2\x80\xae"
       "fdp.exe",
       "abc\\xe2\\x80\\xaefdp.exe"},                                     // right-to-left override
      {"\xe2\x81\xa6x\xe2\x81\xa9", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},  // an isolate
      {"\xe2\x80\x94 \xc2\xa0", "\xe2\x80\x94 \xc2\xa0"},  // a dash and a no-break space stay
  };
  for (const auto& c : cases) {
    const std::string shown = EscapeForTerminal(c.text);
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(HoldsRawControl(shown)) << shown;
    // Decoding works because a backslash is itself doubled: a typed \x1b becomes \\x1b, distinct
    // from the escape byte's \x1b.
    EXPECT_EQ(Unescape(shown), c.text) << shown;
  }
}

TEST(TerminalTextTest, AMessagesOwnLineBreaksStayLines) {
  // Here the carriage return is the line break and comes out as a newline, while a newline in the
  // text is escaped; the next check swaps the roles.
  EXPECT_EQ(EscapeLinesForTerminal("Erro:\rAna\x1b[2J\n\tSilva\r", '\r'),
            "Erro:\nAna\\x1b[2J\\n\\tSilva\n");
  EXPECT_EQ(EscapeLinesForTerminal("linha 2: RM\r repetido\nlinha 3", '\n'),
            "linha 2: RM\\r repetido\nlinha 3");
}

}  // namespace
}  // namespace rotulix::platform
