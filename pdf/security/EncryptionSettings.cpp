#include "pdf/security/EncryptionSettings.h"

#include <cstdlib>
#include <string_view>

namespace rotulix::pdf {

namespace {

// Eight letters, as the generated owner password's format asks.
constexpr std::string_view kDefaultOwnerPasswordWord = "Rotulado";

// Explicit letter ranges keep the result independent of the locale, which isalpha would not.
bool IsEightLetters(std::string_view word) {
  if (word.size() != 8) return false;
  for (char c : word) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

}  // namespace

int EncryptLength(TgtPDFEncryptionLevel level) {
  return level == TgtPDFEncryptionLevel::elRC4_40Bit ? 5 : 16;
}

// A value that is not eight ASCII letters is ignored, so the generated
// password keeps its documented shape.
std::string OwnerPasswordWord() {
  // getenv gives null for an unset variable, which must be ruled out before a string_view is built
  // from it.
  const char* fromEnvironment = std::getenv("ROTULIX_OWNER_PASSWORD_WORD");
  if (fromEnvironment && IsEightLetters(fromEnvironment)) return fromEnvironment;
  return std::string(kDefaultOwnerPasswordWord);
}

}  // namespace rotulix::pdf
