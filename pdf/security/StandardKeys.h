#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/security/EncryptionSettings.h"

namespace rotulix::pdf {

// The key computations of the standard security handler for revisions 2 to
// 4. The 40-bit level follows revision 2, the 128-bit RC4 and AES levels
// revision 3 (revision 4 computes the same values). Byte strings throughout.

// ISO 32000-1 algorithm 2: the file key from the user password (padded here;
// an already padded 32-byte form passes unchanged), "O", "P" and the first
// file ID string; key length bytes.
std::string ComputeFileKey(std::string_view userPassword, std::string_view ownerKey,
                           std::int32_t p, std::string_view fileID,
                           TgtPDFEncryptionLevel level, bool encryptMetadata);

// ISO 32000-1 algorithm 3, steps a to d: the RC4 key that encrypts the
// padded user password into "O" (an empty owner password pads to the
// padding itself).
std::string ComputeOwnerRC4Key(std::string_view ownerPassword, TgtPDFEncryptionLevel level);

// ISO 32000-1 algorithm 3: "O" (32 bytes) for an owner and a user password.
std::string ComputeOwnerKey(std::string_view ownerPassword, std::string_view userPassword,
                            TgtPDFEncryptionLevel level);

// ISO 32000-1 algorithm 7, first half: the padded user password (32 bytes)
// that "O" holds when ownerPassword is the owner password.
std::string RecoverPaddedUserPassword(std::string_view ownerKey, std::string_view ownerPassword,
                                      TgtPDFEncryptionLevel level);

// ISO 32000-1 algorithms 4 (40-bit) and 5 (others): "U" (32 bytes) for a file
// key; in the latter the last 16 bytes are zero.
std::string ComputeUserKey(std::string_view fileKey, std::string_view fileID,
                           TgtPDFEncryptionLevel level);

// Whether a stored "U" matches the one computed for a file key: all 32 bytes
// for the 40-bit level, the first 16 otherwise (the rest is arbitrary).
bool UserKeyMatches(std::string_view storedUserKey, std::string_view computedUserKey,
                    TgtPDFEncryptionLevel level);

// ISO 32000-1 algorithm 1: the key for one object's strings and streams. For
// AES the salt "sAlT" is added and the key is 16 bytes; for RC4 it is
// min(key length + 5, 16) bytes.
std::string ComputeObjectKey(std::string_view fileKey, std::uint32_t objNumber,
                             std::uint32_t genNumber, TgtCryptAlgorithm algorithm);

// The initialization vector this handler writes before AES data: the
// encryption of a zero block under the object key.
std::string ObjectVector(std::string_view objectKey);

}  // namespace rotulix::pdf
