#include "platform/text/Translation.h"

#include <libintl.h>

#include "platform/text/Language.h"

namespace rotulix::platform {

namespace {

// The command-line rule, applied while static objects are made: before
// main and any thread, as ApplyLanguage requires.
[[maybe_unused]] const bool kLanguageAtStart = [] {
  ApplyLanguage(CommandLineLanguage());
  return true;
}();

}  // namespace

const char* Translate(const char* text) {
  return ::dgettext(kTextDomain, text);
}

const char* TranslatePlural(const char* one, const char* many, unsigned long count) {
  return ::dngettext(kTextDomain, one, many, count);
}

}  // namespace rotulix::platform
