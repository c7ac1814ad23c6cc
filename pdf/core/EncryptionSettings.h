#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rotulix::pdf {

// The protection levels this library writes. A file read with another RC4
// key length counts as elRC4_40Bit when it uses revision 2 and as
// elRC4_128Bit otherwise; its real key length is kept beside the level.
enum class TgtPDFEncryptionLevel {
  elRC4_40Bit = 0,   // V 1, R 2
  elRC4_128Bit = 1,  // V 2, R 3
  elAES_128Bit = 2,  // V 4, R 4, crypt filter AESV2
  elAES_256Bit = 3,  // V 5, R 6, crypt filter AESV3
};

// How one kind of data (strings, or streams) is protected: not at all (the
// Identity crypt filter), RC4, AES-128 (AESV2) or AES-256 (AESV3).
enum class TgtCryptAlgorithm { cryptRC4 = 0, cryptAES = 1, cryptAES256 = 2, cryptNone = 3 };

// Key length in bytes for a level: 5, 16, 16, 32.
int EncryptLength(TgtPDFEncryptionLevel level);
// The cipher a level writes with.
TgtCryptAlgorithm AlgorithmOf(TgtPDFEncryptionLevel level);
// The revision ("R") a level writes: 2, 3, 4, 6.
int RevisionOf(TgtPDFEncryptionLevel level);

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

  // Read from a file: what the dictionary says beyond the level.
  int FVersion = 0;    // "V"
  int FRevision = 0;   // "R"
  int FKeyLength = 0;  // file key length in bytes (5 to 16 for RC4, 16, 32)
  TgtCryptAlgorithm FStringAlgorithm = TgtCryptAlgorithm::cryptRC4;  // from StrF
  TgtCryptAlgorithm FStreamAlgorithm = TgtCryptAlgorithm::cryptRC4;  // from StmF
  // Revisions 5 and 6: the encrypted file keys and the sealed permissions,
  // as bytes.
  std::string FOwnerEncryptedKey;  // "OE"
  std::string FUserEncryptedKey;   // "UE"
  std::string FPerms;              // "Perms"

  // For output: the key material of the file this document was opened from
  // when it is AES-256 and was opened with its owner password. Such a file
  // does not reveal its user password, so a save that keeps its protection
  // keeps its file key, "U", "UE", "O" and "OE" (bytes) instead, and the
  // revision they belong to.
  struct KeptKeys {
    int revision = 6;  // 5 or 6: the hash "U" and "O" were made with
    std::string fileKey;
    std::string userKey;
    std::string userEncryptedKey;
    std::string ownerKey;
    std::string ownerEncryptedKey;
  };
  std::shared_ptr<const KeptKeys> FKeptKeys;
};

// A short name of what protects a file: "RC4 56-bit (R3)", "AES-256 (R6)".
std::string DescribeEncryption(const TgtEncryptionSettings& stored);

// Where the fixed word of generated owner passwords comes from. The default
// can be replaced by the environment variable ROTULIX_OWNER_PASSWORD_WORD.
std::string OwnerPasswordWord();

}  // namespace rotulix::pdf
