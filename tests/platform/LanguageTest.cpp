/*
 * Checks which language the locale variables select, that applying a language changes what _()
 * returns, and where the catalogues are looked for. The first test hands its values straight to
 * LanguageOfLocale and leaves the environment alone; the others change it through ScopedVariable,
 * which restores it at the end of the scope. The applied language outlives a test, so the order of
 * the ApplyLanguage calls matters.
 */
#include "platform/text/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/text/Translation.h"

namespace rotulix::platform {
namespace {

TEST(Language, TheFirstLocaleVariableSetDecides) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  const Language pt = Language::Portuguese, en = Language::English;
  // The first value neither null nor empty decides, even when it is C: LC_ALL=C gives English
  // though both others say pt_BR. The language must be exactly pt, alone or before a mark such as
  // _ or @, so pta and ptBR give English.
  const Case cases[] = {
      {nullptr, nullptr, "pt_BR.UTF-8", pt},
      {nullptr, nullptr, "pt_PT", pt},
      {nullptr, nullptr, "pt", pt},
      {nullptr, nullptr, "pt@euro", pt},
      {nullptr, nullptr, "pt_BR.utf8", pt},
      {nullptr, nullptr, nullptr, en},
      {"", "", "", en},
      {nullptr, nullptr, "C", en},
      {nullptr, nullptr, "C.UTF-8", en},
      {nullptr, nullptr, "POSIX", en},
      {nullptr, nullptr, "en_US.UTF-8", en},
      {nullptr, nullptr, "fr_FR.UTF-8", en},
      {nullptr, nullptr, "pta", en},
      {nullptr, nullptr, "ptBR", en},
      {nullptr, "en_US.UTF-8", "pt_BR.UTF-8", en},
      {nullptr, "pt_BR.UTF-8", "en_US.UTF-8", pt},
      {"C", "pt_BR.UTF-8", "pt_BR.UTF-8", en},
      {"pt_PT.UTF-8", "en_US.UTF-8", "C", pt},
      {"", "pt_BR.UTF-8", "fr_FR", pt},
      {"", "", "pt_BR", pt},
  };
  for (const Case& c : cases) {
    // Building a std::string from a null pointer is undefined, so null is shown as unset; the
    // quotes make an empty value visible.
    const auto shown = [](const char* v) {
      return v ? "\"" + std::string(v) + "\"" : std::string("unset");
    };
    EXPECT_EQ(LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
        << "LC_ALL=" << shown(c.lcAll) << " LC_MESSAGES=" << shown(c.lcMessages)
        << " LANG=" << shown(c.lang);
  }
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  // The old value is copied before the change, as setenv may invalidate the pointer from getenv. A
  // null value removes the variable.
  ScopedVariable(const char* name, const char* value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (FOld) {
      ::setenv(FName, FOld->c_str(), 1);
    } else {
      ::unsetenv(FName);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* FName;
  // Empty when the variable was unset, which the destructor restores by unsetting it, not by
  // setting an empty string.
  std::optional<std::string> FOld;
};

// Whatever locale the user runs under, installed or not, C included, the
// language applied is the one spoken. The test programs' main applied
// Portuguese from the build's catalogues; each case applies a language
// under another locale and the last one puts Portuguese back.
TEST(Language, ApplyingALanguageWorksUnderAnyLocale) {
  const char* const id = "the list is empty";
  const char* const portuguese = "a lista está vazia";
  const char* const locales[] = {"C",           "POSIX",       "C.UTF-8", "fr_FR.UTF-8",
                                 "en_US.UTF-8", "pt_BR.UTF-8", "pt_PT"};
  for (const char* locale : locales) {
    const ScopedVariable all("LC_ALL", locale);
    // English comes first, then Portuguese, so each pass proves a switch and not a language left
    // over from before.
    ApplyLanguage(Language::English, ROTULIX_TEST_LOCALEDIR);
    EXPECT_STREQ(_(id), id) << locale;
    ApplyLanguage(Language::Portuguese, ROTULIX_TEST_LOCALEDIR);
    EXPECT_STREQ(_(id), portuguese) << locale;
  }
}

TEST(Language, TheCataloguesAreFoundBesideTheProgramOrWhereTheVariableSays) {
  {
    const ScopedVariable directory("ROTULIX_LOCALEDIR", "/somewhere/locale");
    EXPECT_EQ(LocaleDirectory(), "/somewhere/locale");
  }
  // Removes a value the user may have set, which would otherwise decide the directory.
  const ScopedVariable unset("ROTULIX_LOCALEDIR", nullptr);
  // This program is build/tests/platform/rotulix_platform_tests.
  EXPECT_TRUE(LocaleDirectory().ends_with("/tests/share/locale")) << LocaleDirectory();
}

}  // namespace
}  // namespace rotulix::platform
