#pragma once

#include <filesystem>
#include <string>

namespace rotulix::platform {

// The two languages Rotulix's texts come in.
enum class Language { Portuguese, English };

// The command-line programs' rule: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty names the locale; Portuguese when that
// locale is Portuguese ("pt", "pt_BR", "pt_PT.UTF-8", "pt@euro"...),
// English otherwise, and when none is set. The values are passed as
// getenv gives them (null when unset).
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The same rule over this process's environment.
Language CommandLineLanguage();

// The locale that names the language of messages, as the C library reads
// it: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty; empty when none is.
std::string MessagesLocale();

// Where the compiled catalogues are: ROTULIX_LOCALEDIR when set, else
// share/locale beside the folder of the running program (/usr/share/locale
// for /usr/bin/rotulix-cli, build/share/locale for a program of the build
// tree's build/cli).
std::string LocaleDirectory();
// The same for a program in programFolder.
std::string LocaleDirectoryBeside(const std::filesystem::path& programFolder);

// Makes the translated texts (Translation.h) speak `language`, from the
// catalogues in `localeDirectory`: they are read as UTF-8 whatever the
// locale's character set. Works when the user's locale is not installed or
// is C: LC_MESSAGES (and only it, so numbers keep their C form) becomes the
// user's locale when this system has it and it is not C, otherwise
// C.UTF-8, under which gettext honours LANGUAGE; LANGUAGE is set to the
// catalogue of `language`. The C library's messages (strerror) stay English. It changes the
// environment, so call it before any thread starts and before the first translated text.
void ApplyLanguage(Language language, const std::string& localeDirectory);
void ApplyLanguage(Language language);

}  // namespace rotulix::platform
