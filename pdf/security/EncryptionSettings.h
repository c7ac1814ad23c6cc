#pragma once

#include <cstdint>
#include <string>

namespace rotulix::pdf {

enum class TgtPDFEncryptionLevel { elRC4_40Bit = 0, elRC4_128Bit = 1, elAES_128Bit = 2 };

enum class TgtCryptAlgorithm { cryptRC4 = 0, cryptAES = 1 };

// Key length in bytes for a level: 5, 16, 16.
int EncryptLength(TgtPDFEncryptionLevel level);

// User permissions, one bit each.
enum TgtUserPermission : std::uint8_t {
  AllowCopy = 1,
  AllowModify = 2,
  AllowPrint = 4,
  AllowAnnotation = 8,
  AllowFormFill = 16,
  AllowAccessibility = 32,
  AllowDocAssembly = 64,
  AllowHighResPrint = 128,
};
using TgtUserPermissions = std::uint8_t;
inline constexpr TgtUserPermissions kAllPermissions = 0xFF;

// One document's stored encryption (as read from its file) or the
// encryption to apply on output.
struct TgtEncryptionSettings {
  bool FIsOwner = true;
  bool FEnabled = false;
  TgtPDFEncryptionLevel FLevel = TgtPDFEncryptionLevel::elRC4_128Bit;
  TgtCryptAlgorithm FAlgorithm = TgtCryptAlgorithm::cryptRC4;
  // Read from a file: the stored "O" and "U" values wrapped in "<" ">" (hex
  // in the file) or "(" ")". For output: the passwords themselves.
  std::string FOwnerPassword;
  std::string FUserPassword;
  TgtUserPermissions FUserPermissions = 0;
  std::int32_t FPermission = 0;  // "P" as read
  std::string FFileID;           // first string of the trailer's ID, as stored
  bool FFileIDIsHex = false;     // that string was written in hexadecimal
  bool FEncryptMetadata = false;
};

// Where the fixed word of generated owner passwords comes from. The default
// can be replaced by the environment variable ROTULIX_OWNER_PASSWORD_WORD.
std::string OwnerPasswordWord();

}  // namespace rotulix::pdf
