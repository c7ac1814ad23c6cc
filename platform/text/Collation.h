#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rotulix::platform {

// Orders UTF-8 texts as a reader of one locale expects, through ICU's
// collator: canonically equivalent texts (a precomposed "Á" and "A" with a
// combining acute) weigh the same, an accent weighs less than a letter and
// case less than an accent, upper case first. Malformed bytes read as
// U+FFFD. One instance per thread: the collator inside is not shared.
class TextCollator {
 public:
  // An ICU locale name ("pt_BR", "de", "sv_SE"); one ICU does not know
  // falls back to its root order.
  explicit TextCollator(const std::string& locale);
  ~TextCollator();
  TextCollator(const TextCollator&) = delete;
  TextCollator& operator=(const TextCollator&) = delete;

  // <0, 0 or >0 as a comes before, with or after b.
  int Compare(std::string_view a, std::string_view b) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

// The locale whose order names follow: the first of LC_ALL, LC_COLLATE and
// LANG that names a language (encoding and modifier dropped: "de_DE.UTF-8"
// gives "de_DE"), and pt_BR when none does ("C", "POSIX" or unset).
std::string UserCollationLocale();

// This thread's collator for UserCollationLocale().
const TextCollator& UserCollator();

// The text in Unicode normalisation form C; malformed bytes become U+FFFD.
std::string NormalizeNfc(std::string_view utf8);

// The text in normalisation form C with every letter in its Unicode lower
// case, the same in any locale (root rules: "I" gives "i", "ẞ" gives "ß");
// accents stay. Malformed bytes become U+FFFD.
std::string LowerCaseNfc(std::string_view utf8);

// The text with accents and case set aside, for finding one text in
// another: canonical decomposition, combining marks dropped, Latin letters
// reduced to ASCII ("Ł" to "l", "Æ" to "ae", "ß" to "ss"), case folded.
// Other scripts keep their letters; malformed bytes become U+FFFD.
std::string FoldForSearch(std::string_view utf8);

}  // namespace rotulix::platform
