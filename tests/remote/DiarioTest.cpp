// Outside text in the server's log: one line per event, however hostile
// the login, and nothing that makes a line read as something else.
#include "appserver/Diario.h"

#include <gtest/gtest.h>

namespace rotulix::test {
namespace {

TEST(Diario, OutsideTextCannotForgeOrBreakALine) {
  const struct {
    const char* caso;
    std::string login;
    std::string campo;
  } casos[] = {
      {"plain", "joao.araujo", "joao.araujo"},
      {"accents stay", "joão", "joão"},
      {"quotes and backslashes", "a\"b\\c", "a\\\"b\\\\c"},
      {"a new line", "ana\n2026-01-01T00:00:00Z rotulix-server: ok",
       "ana\\u000A2026-01-01T00:00:00Z rotulix-server: ok"},
      {"right-to-left override", "ana\u202Egnp.exe", "ana\\u202Egnp.exe"},
      {"isolates and marks", "\u2066a\u2069\u200F", "\\u2066a\\u2069\\u200F"},
      {"a C1 control", "a\u0085b", "a\\u0085b"},
      {"bytes that are not UTF-8", "a\xFF\xC3", "a\\xFF\\xC3"},
      {"cut, never inside a character", std::string(47, 'x') + "é", std::string(47, 'x') + "..."},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(appserver::CampoDeDiario(caso.login), caso.campo) << caso.caso;
  }
}

}  // namespace
}  // namespace rotulix::test
