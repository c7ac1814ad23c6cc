#include "platform/text/Language.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/text/Translation.h"

// GNU gettext's count of catalogue changes: raising it drops the
// translations gettext remembers, as the gettext manual says to do when
// LANGUAGE changes.
extern "C" int _nl_msg_cat_cntr;

namespace rotulix::platform {

namespace {

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

// "pt" followed by nothing, a territory, a character set or a modifier.
bool IsPortugueseLocale(std::string_view locale) {
  if (locale.substr(0, 2) != "pt") return false;
  return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@';
}

bool IsCLocale(std::string_view locale) {
  return locale == "C" || locale == "POSIX";
}

std::filesystem::path RunningProgram() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace

Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (IsSet(value)) return IsPortugueseLocale(value) ? Language::Portuguese : Language::English;
  }
  return Language::English;
}

Language CommandLineLanguage() {
  return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::string MessagesLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(variable); IsSet(value)) return value;
  }
  return {};
}

std::string LocaleDirectoryBeside(const std::filesystem::path& programFolder) {
  if (const char* override = std::getenv("ROTULIX_LOCALEDIR"); IsSet(override)) return override;
  if (programFolder.empty()) return {};
  return (programFolder.parent_path() / "share" / "locale").lexically_normal().string();
}

std::string LocaleDirectory() {
  const std::filesystem::path program = RunningProgram();
  return LocaleDirectoryBeside(program.empty() ? program : program.parent_path());
}

void ApplyLanguage(Language language, const std::string& localeDirectory) {
  ::setenv("LANGUAGE", language == Language::Portuguese ? "pt_BR" : "en", 1);
  const char* chosen = std::setlocale(LC_MESSAGES, "");
  if (chosen == nullptr || IsCLocale(chosen)) std::setlocale(LC_MESSAGES, "C.UTF-8");
  if (!localeDirectory.empty()) {
    ::bindtextdomain(kTextDomain, localeDirectory.c_str());
    // The C library's own texts (strerror's) stay in its English, as under
    // the C locale: they are looked up among Rotulix's catalogues, where
    // there are none of them, rather than translated into the user's
    // language in a character set this process never chose.
    ::bindtextdomain("libc", localeDirectory.c_str());
  }
  ::bind_textdomain_codeset(kTextDomain, "UTF-8");
  ++_nl_msg_cat_cntr;
}

void ApplyLanguage(Language language) {
  ApplyLanguage(language, LocaleDirectory());
}

}  // namespace rotulix::platform
