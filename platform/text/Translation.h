#pragma once

// The texts a user reads, looked up in the "rotulix" catalogue of the
// language ApplyLanguage (Language.h) chose. Message ids are English; the
// catalogues are po/pt_BR.po and po/en.po. xgettext finds the texts by
// these keywords (po/CMakeLists.txt):
//
//   _("text")                     translated where it stands
//   N_("text")                    marked only, for a table of texts
//                                 translated later with _(entry)
//   P_("one", "many", count)      the plural form the language gives count
//
// A text with values is a pattern for FormatText (MessageFormat.h), never
// glued from pieces, so that a translation may put the values where its
// language wants them.

namespace rotulix::platform {

inline constexpr const char* kTextDomain = "rotulix";

// Until a program applies a language of its own, its texts follow the
// command-line programs' rule (CommandLineLanguage), applied before main
// starts, while the process still has one thread, in every program that
// links these functions. The window applies its own choice in its main.
const char* Translate(const char* text);
const char* TranslatePlural(const char* one, const char* many, unsigned long count);

}  // namespace rotulix::platform

#define _(text) ::rotulix::platform::Translate(text)
#define N_(text) text
#define P_(one, many, count) ::rotulix::platform::TranslatePlural(one, many, count)
