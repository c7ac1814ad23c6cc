#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/core/EncryptionSettings.h"

namespace rotulix::pdf {

// The key computations of the standard security handler for revisions 2 to
// 4 (revision 4 computes the same values as revision 3). keyLength is the
// file key's length in bytes: 5 for revision 2, 5 to 16 for the others.
// Byte strings throughout.

// ISO 32000-1 algorithm 2: the file key from the user password (padded here;
// an already padded 32-byte form passes unchanged), "O", "P" and the first
// file ID string; key length bytes.
std::string ComputeFileKey(std::string_view userPassword, std::string_view ownerKey, std::int32_t p,
                           std::string_view fileID, int revision, std::size_t keyLength,
                           bool encryptMetadata);

// ISO 32000-1 algorithm 3, steps a to d: the RC4 key that encrypts the
// padded user password into "O" (an empty owner password pads to the
// padding itself). Revision 3 hashes the digest 50 times; writers differ in
// whether each round hashes all 16 bytes (the standard's words) or the
// first keyLength bytes (xpdf, poppler, qpdf). rehashKeyLength picks the
// latter; both agree for 128-bit keys.
std::string ComputeOwnerRC4Key(std::string_view ownerPassword, int revision, std::size_t keyLength,
                               bool rehashKeyLength);

// ISO 32000-1 algorithm 3: "O" (32 bytes) for an owner and a user password
// (rehashing the key length, see ComputeOwnerRC4Key).
std::string ComputeOwnerKey(std::string_view ownerPassword, std::string_view userPassword,
                            int revision, std::size_t keyLength);

// ISO 32000-1 algorithm 7, first half: the padded user password (32 bytes)
// that "O" holds when ownerPassword is the owner password.
std::string RecoverPaddedUserPassword(std::string_view ownerKey, std::string_view ownerPassword,
                                      int revision, std::size_t keyLength, bool rehashKeyLength);

// ISO 32000-1 algorithms 4 (40-bit) and 5 (others): "U" (32 bytes) for a file
// key; in the latter the last 16 bytes are zero.
std::string ComputeUserKey(std::string_view fileKey, std::string_view fileID, int revision);

// Whether a stored "U" matches the one computed for a file key: all 32 bytes
// for revision 2, the first 16 otherwise (the rest is arbitrary).
bool UserKeyMatches(std::string_view storedUserKey, std::string_view computedUserKey, int revision);

// ISO 32000-1 algorithm 1: the key for one object's strings and streams. For
// AES the salt "sAlT" is added and the key is 16 bytes; for RC4 it is
// min(key length + 5, 16) bytes. AES-256 uses the file key itself.
std::string ComputeObjectKey(std::string_view fileKey, std::uint32_t objNumber,
                             std::uint32_t genNumber, TgtCryptAlgorithm algorithm);

}  // namespace rotulix::pdf
