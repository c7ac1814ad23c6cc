/*
 * Compares, normalises and folds UTF-8 texts through ICU. Input is first decoded to UTF-16, and
 * the normalised and folded results go back to UTF-8. The user's collator and the search folding
 * are built at a thread's first use and then kept for that thread; a failure to build either is
 * thrown.
 */
#include "platform/text/Collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/text/Utf8Sequence.h"

namespace rotulix::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// UTF-8 to ICU's UTF-16, each malformed byte standing as U+FFFD.
icu::UnicodeString ToUnicode(std::string_view utf8) {
  icu::UnicodeString text;
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8CodePoint point = DecodeUtf8At(utf8, at);
    text.append(static_cast<UChar32>(point.Length == 0 ? kReplacement : point.Value));
    // A malformed byte has length 0, so it is stepped over as one byte or the loop would not move
    // on.
    at += point.Length == 0 ? 1 : point.Length;
  }
  return text;
}

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

// "de_DE.UTF-8@euro" to "de_DE"; empty for the C locale.
std::string LanguageOf(const char* value) {
  if (value == nullptr) return {};
  std::string name(value);
  // "C.UTF-8" is cut to "C" before the test below, so it too counts as naming no language.
  name = name.substr(0, name.find_first_of(".@"));
  if (name == "C" || name == "POSIX") return {};
  return name;
}

std::unique_ptr<icu::Collator> MakeCollator(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale::createCanonical(locale.c_str()), status));
  if (U_FAILURE(status) || !collator) {
    throw std::runtime_error("ICU has no collator for " + locale + ": " + u_errorName(status));
  }
  // With normalisation on, texts not in a normal form still compare by canonical equivalence. ICU
  // calls do nothing once status holds a failure, so one check covers both settings.
  collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
  collator->setAttribute(UCOL_CASE_FIRST, UCOL_UPPER_FIRST, status);
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("ICU collator settings: ") + u_errorName(status));
  }
  return collator;
}

// The order of the steps matters: "É" is split into "E" and an accent, the accent is dropped, and
// "e" comes out. "Ł" does not decompose and so needs Latin-ASCII. The closing NFC rejoins what NFD
// split but nothing removed, such as Hangul syllables.
std::unique_ptr<icu::Transliterator> MakeSearchFolding() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> folding(icu::Transliterator::createInstance(
      "NFD; [:Nonspacing Mark:] Remove; Latin-ASCII; Lower; NFC", UTRANS_FORWARD, status));
  if (U_FAILURE(status) || !folding) {
    throw std::runtime_error(std::string("ICU search folding: ") + u_errorName(status));
  }
  return folding;
}

}  // namespace

struct TextCollator::Impl {
  std::unique_ptr<icu::Collator> Collator;
};

TextCollator::TextCollator(const std::string& locale)
    : FImpl(std::make_unique<Impl>(Impl{MakeCollator(locale)})) {}

TextCollator::~TextCollator() = default;

int TextCollator::Compare(std::string_view a, std::string_view b) const {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = FImpl->Collator->compare(ToUnicode(a), ToUnicode(b), status);
  // A comparison that ICU cannot finish falls back to byte order.
  if (U_FAILURE(status)) return a.compare(b);
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::string UserCollationLocale() {
  // LC_ALL=C does not end the search: with LC_COLLATE unset and LANG=sv_SE.UTF-8 the result is
  // sv_SE.
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const std::string language = LanguageOf(std::getenv(variable));
    if (!language.empty()) return language;
  }
  return "pt_BR";
}

const TextCollator& UserCollator() {
  // The environment is read at a thread's first call; later changes to it do not reach that
  // thread's collator.
  thread_local const TextCollator collator(UserCollationLocale());
  return collator;
}

std::string NormalizeNfc(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU NFC: ") + u_errorName(status));
  const icu::UnicodeString normal = nfc->normalize(ToUnicode(utf8), status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU NFC: ") + u_errorName(status));
  return ToUtf8(normal);
}

std::string LowerCaseNfc(std::string_view utf8) {
  icu::UnicodeString text = ToUnicode(utf8);
  // Lower-casing comes before normalising because it can leave text out of form C.
  text.toLower(icu::Locale::getRoot());
  return NormalizeNfc(ToUtf8(text));
}

std::string FoldForSearch(std::string_view utf8) {
  thread_local const std::unique_ptr<icu::Transliterator> folding = MakeSearchFolding();
  icu::UnicodeString text = ToUnicode(utf8);
  folding->transliterate(text);
  return ToUtf8(text);
}

}  // namespace rotulix::platform
