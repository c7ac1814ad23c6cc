#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rotulix::pdf {

// The key computations of the standard security handler for AES-256:
// revision 6 (ISO 32000-2) and the deprecated revision 5 that preceded it.
// The file key is 32 random bytes; "U" and "O" (48 bytes each) hold a hash
// of the password with a validation salt and a key salt, "UE" and "OE" the
// file key wrapped under a hash with the key salt, and "Perms" the
// permissions sealed with the file key. Byte strings throughout.

// The password as these revisions use it: its first 127 bytes. Passwords
// are taken as the UTF-8 bytes the caller gives.
std::string AES256Password(std::string_view password);

// Revision 6: the hash of algorithm 2.B over password, salt and userKey (the
// 48 bytes of "U" when checking or computing "O", else empty). Revision 5:
// SHA-256 of the same input. 32 bytes.
std::string AES256Hash(int revision, std::string_view password, std::string_view salt,
                       std::string_view userKey);

// Algorithm 2.A: the file key when password is the owner password (or the
// user password), or an empty string when it is not. Values shorter than
// their standard size never match.
std::string AES256OwnerFileKey(int revision, std::string_view password, std::string_view ownerKey,
                               std::string_view userKey, std::string_view ownerEncryptedKey);
std::string AES256UserFileKey(int revision, std::string_view password, std::string_view userKey,
                              std::string_view userEncryptedKey);

// Algorithm 13: whether "Perms" decrypts under the file key to the
// permissions "P" and the metadata flag.
bool AES256PermsMatch(std::string_view fileKey, std::string_view perms, std::int32_t p,
                      bool encryptMetadata);

struct TgtAES256Keys {
  std::string userKey;            // "U", 48 bytes
  std::string userEncryptedKey;   // "UE", 32 bytes
  std::string ownerKey;           // "O", 48 bytes
  std::string ownerEncryptedKey;  // "OE", 32 bytes
};

// Algorithms 8 and 9 (revision 6), with fresh random salts.
TgtAES256Keys ComputeAES256Keys(std::string_view fileKey, std::string_view userPassword,
                                std::string_view ownerPassword);

// Algorithm 10: "Perms" (16 bytes) for a file key, "P" and the metadata flag.
std::string ComputeAES256Perms(std::string_view fileKey, std::int32_t p, bool encryptMetadata);

}  // namespace rotulix::pdf
