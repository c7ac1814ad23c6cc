// Names in the order a reader of a locale expects, through ICU: accents
// written either way weigh the same, a locale's own letters keep their
// place, and malformed bytes neither crash nor fall anywhere at random.
#include "platform/text/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace rotulix::platform {
namespace {

// The stable sort leaves names that compare equal in the order given, so a tie shows as the input
// order and not as chance. The list is taken by value, which leaves the case's own copy as it was.
std::vector<std::string> Sorted(std::vector<std::string> names, const TextCollator& collator) {
  std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return collator.Compare(a, b) < 0;
  });
  return names;
}

TEST(CollationTest, OrdersAsEachLocaleReads) {
  struct Case {
    const char* locale;
    std::vector<std::string> shuffled;
    std::vector<std::string> expected;
  };
  // The first case mixes a decomposed Á (A and U+0301) with a composed one (U+00C1). Dias comes
  // before Duarte only if both forms weigh the same and the surname decides.
  const Case cases[] = {
      {"pt_BR",
       {"Bruno", "A\xCC\x81lvaro Duarte", "Ana Lima", "\xC3\x81lvaro Dias", "Alberto"},
       {"Alberto", "\xC3\x81lvaro Dias", "A\xCC\x81lvaro Duarte", "Ana Lima", "Bruno"}},
      {"pt_BR",
       {"Érica", "Conceição", "Cássio", "Ana", "éder", "Eduardo", "Çarlos", "Zé"},
       {"Ana", "Çarlos", "Cássio", "Conceição", "éder", "Eduardo", "Érica", "Zé"}},
      // Case and accents count only between names otherwise equal: the
      // bare letter first, upper case before lower case.
      {"pt_BR",
       {"álvaro Souza", "Álvaro Souza", "Alvaro Souza", "alvaro Souza"},
       {"Alvaro Souza", "alvaro Souza", "Álvaro Souza", "álvaro Souza"}},
      // Swedish files Ö after Z; Portuguese beside O.
      {"sv_SE", {"Östen", "Zlatan", "Olof"}, {"Olof", "Zlatan", "Östen"}},
      {"pt_BR", {"Östen", "Zlatan", "Olof"}, {"Olof", "Östen", "Zlatan"}},
  };
  for (const Case& c : cases) {
    const TextCollator collator(c.locale);
    EXPECT_EQ(Sorted(c.shuffled, collator), c.expected) << c.locale;
  }
}

TEST(CollationTest, CanonicallyEquivalentNamesWeighTheSame) {
  const TextCollator collator("pt_BR");
  EXPECT_EQ(collator.Compare("\xC3\x81lvaro", "A\xCC\x81lvaro"), 0);
  EXPECT_EQ(NormalizeNfc("A\xCC\x81lvaro"), "\xC3\x81lvaro");
  // Text already composed comes back unchanged.
  EXPECT_EQ(NormalizeNfc("Jo\xC3\xA3o"), "Jo\xC3\xA3o");
}

TEST(CollationTest, MalformedBytesReadAsReplacementCharacters) {
  const TextCollator collator("pt_BR");
  // 0xFF occurs nowhere in UTF-8, 0xC3 opens a sequence that never continues, and ED A0 80 would
  // encode a surrogate. The last string needs its length, since a constructor from a plain literal
  // would stop at the zero byte.
  const std::string broken[] = {"Ana \xFF", "Ana \xC3", "\xED\xA0\x80", std::string("\0\x80", 2)};
  for (const std::string& name : broken) {
    EXPECT_EQ(collator.Compare(name, name), 0);
    // Swapping the arguments must flip the sign: a sort whose comparison contradicts itself has
    // undefined behaviour.
    EXPECT_EQ(collator.Compare("Ana", name), -collator.Compare(name, "Ana"));
  }
  EXPECT_EQ(collator.Compare("Ana \xFF", "Ana \xEF\xBF\xBD"), 0);
  EXPECT_EQ(NormalizeNfc("Ana \xFF"), "Ana \xEF\xBF\xBD");
  EXPECT_EQ(FoldForSearch("\xFF"), "\xEF\xBF\xBD");
}

TEST(CollationTest, SearchFoldingSetsAccentsAndCaseAside) {
  // Dropping combining marks is not enough here: Ł and ø have no canonical decomposition, and æ
  // and ß each become two letters.
  const std::pair<std::string, std::string> folds[] = {
      {"Álvaro", "alvaro"},
      {"A\xCC\x81LVARO", "alvaro"},
      {"Conceição", "conceicao"},
      {"Łukasz", "lukasz"},
      {"Ærø", "aero"},
      {"Straße", "strasse"},
      {"日本", "日本"},
      {"", ""},
  };
  for (const auto& [text, folded] : folds) EXPECT_EQ(FoldForSearch(text), folded) << text;
}

TEST(CollationTest, TheUserLocaleComesFromTheEnvironmentAndIsPortugueseOtherwise) {
  struct Case {
    const char* lcAll;
    const char* lcCollate;
    const char* lang;
    const char* expected;
  };
  // LC_ALL goes before LC_COLLATE and that before LANG. An empty value counts as unset, C and
  // POSIX lead to pt_BR, and the encoding and modifier are cut: sv_SE.UTF-8@euro gives sv_SE.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "pt_BR"},
      {"", "C", "POSIX", "pt_BR"},
      {nullptr, nullptr, "C.UTF-8", "pt_BR"},
      {nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
      {nullptr, "sv_SE.UTF-8@euro", "de_DE.UTF-8", "sv_SE"},
      {"pt_PT.UTF-8", "sv_SE", "de_DE", "pt_PT"},
  };
  const char* const variables[] = {"LC_ALL", "LC_COLLATE", "LANG"};
  // The values are copied because a later setenv may invalidate what getenv returned. The flag
  // tells a variable that was unset from one set to an empty string.
  std::vector<std::pair<std::string, bool>> saved;
  for (const char* variable : variables) {
    const char* value = std::getenv(variable);
    saved.emplace_back(value ? value : "", value != nullptr);
  }
  const auto set = [](const char* variable, const char* value) {
    if (value) {
      ::setenv(variable, value, 1);
    } else {
      ::unsetenv(variable);
    }
  };
  for (const Case& c : cases) {
    set("LC_ALL", c.lcAll);
    set("LC_COLLATE", c.lcCollate);
    set("LANG", c.lang);
    EXPECT_EQ(UserCollationLocale(), c.expected) << (c.lang ? c.lang : "(none)");
  }
  // The checks above are EXPECT, which carry on after a failure, so the environment is put back
  // even when a case fails.
  for (std::size_t i = 0; i < saved.size(); ++i) {
    set(variables[i], saved[i].second ? saved[i].first.c_str() : nullptr);
  }
}

}  // namespace
}  // namespace rotulix::platform
