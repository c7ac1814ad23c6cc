/*
 * Turns a protection level into the key length, cipher and revision it is written with, describes
 * a stored protection in words, and picks the word for generated owner passwords. The level
 * switches work independently, so a new level has to be considered in each of them,
 * DescribeEncryption included.
 */
#include "pdf/core/EncryptionSettings.h"

#include <cstdlib>
#include <string_view>

namespace rotulix::pdf {

namespace {

// Eight letters, as the generated owner password's format asks.
constexpr std::string_view kDefaultOwnerPasswordWord = "Rotulado";

bool IsEightLetters(std::string_view word) {
  if (word.size() != 8) return false;
  for (char c : word) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

}  // namespace

int EncryptLength(TgtPDFEncryptionLevel level) {
  switch (level) {
    case TgtPDFEncryptionLevel::elRC4_40Bit:
      return 5;
    case TgtPDFEncryptionLevel::elAES_256Bit:
      return 32;
    // Both 128-bit levels, RC4 and AES, use 16 bytes.
    default:
      return 16;
  }
}

TgtCryptAlgorithm AlgorithmOf(TgtPDFEncryptionLevel level) {
  switch (level) {
    case TgtPDFEncryptionLevel::elAES_128Bit:
      return TgtCryptAlgorithm::cryptAES;
    case TgtPDFEncryptionLevel::elAES_256Bit:
      return TgtCryptAlgorithm::cryptAES256;
    default:
      return TgtCryptAlgorithm::cryptRC4;
  }
}

int RevisionOf(TgtPDFEncryptionLevel level) {
  switch (level) {
    case TgtPDFEncryptionLevel::elRC4_40Bit:
      return 2;
    case TgtPDFEncryptionLevel::elRC4_128Bit:
      return 3;
    case TgtPDFEncryptionLevel::elAES_128Bit:
      return 4;
    case TgtPDFEncryptionLevel::elAES_256Bit:
      return 6;
  }
  // Reached only by a value outside the enumeration; the switch names every level and has no
  // default.
  return 3;
}

std::string DescribeEncryption(const TgtEncryptionSettings& stored) {
  // Zero counts as not set, and the level then supplies the value: elRC4_40Bit with both fields
  // zero gives "RC4 40-bit (R2)".
  const int revision = stored.FRevision != 0 ? stored.FRevision : RevisionOf(stored.FLevel);
  const int bytes = stored.FKeyLength != 0 ? stored.FKeyLength : EncryptLength(stored.FLevel);
  std::string name;
  switch (stored.FLevel) {
    case TgtPDFEncryptionLevel::elAES_128Bit:
      name = "AES-128";
      break;
    case TgtPDFEncryptionLevel::elAES_256Bit:
      name = "AES-256";
      break;
    default:
      name = "RC4 " + std::to_string(bytes * 8) + "-bit";
      break;
  }
  return name + " (R" + std::to_string(revision) + ")";
}

// A value that is not eight ASCII letters is ignored, so the generated
// password keeps its documented shape.
std::string OwnerPasswordWord() {
  const char* fromEnvironment = std::getenv("ROTULIX_OWNER_PASSWORD_WORD");
  // The null test comes first: getenv returns null for an unset variable, and a string_view cannot
  // be made from null.
  if (fromEnvironment && IsEightLetters(fromEnvironment)) return fromEnvironment;
  return std::string(kDefaultOwnerPasswordWord);
}

}  // namespace rotulix::pdf
