#include "pdf/security/AES256Keys.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

#include "pdf/bytes/RandomBytes.h"
#include "pdf/security/AESCrypt.h"

namespace rotulix::pdf {

namespace {

constexpr std::size_t kHashLength = 32;
constexpr std::size_t kSaltLength = 8;
// 32 + 2 * 8 = 48 bytes: the hash at 0, the validation salt at 32 and the key salt at 40.
constexpr std::size_t kStoredKeyLength = kHashLength + 2 * kSaltLength;  // "U" and "O"

std::string Digest(const EVP_MD* type, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out, &length, type, nullptr) != 1) {
    throw std::runtime_error("SHA-2 digest failed");
  }
  return std::string(reinterpret_cast<const char*>(out), length);
}

const std::string kZeroVector(16, '\0');

// Algorithm 2.B: SHA-256, then rounds of AES-128 and a SHA-2 chosen by the
// data, at least 64 of them, until the last byte of the round's cipher text
// is small enough.
std::string HardenedHash(std::string_view password, std::string_view salt,
                         std::string_view userKey) {
  std::string k =
      Digest(EVP_sha256(), std::string(password) + std::string(salt) + std::string(userKey));
  std::string e;
  for (unsigned round = 1;; ++round) {
    std::string once = std::string(password) + k + std::string(userKey);
    std::string k1;
    // Reserving the full size keeps the appends from reallocating, which would leave copies of the
    // password in freed memory that the cleanse below does not reach.
    k1.reserve(once.size() * 64);
    // 64 copies make the length a multiple of 16 for any password, as the unpadded cipher
    // requires: a 5-byte password, a 32-byte k and no user key give 37 * 64 = 2368 bytes, or 148
    // blocks.
    for (int i = 0; i < 64; ++i) k1 += once;
    OPENSSL_cleanse(once.data(), once.size());
    // k can be 32, 48 or 64 bytes long, but only its first 32 serve here: 16 as the key, 16 as the
    // vector.
    e = AESCipherBlocks(std::string_view(k).substr(0, 16), std::string_view(k).substr(16, 16), k1,
                        true);
    OPENSSL_cleanse(k1.data(), k1.size());
    // The first 16 bytes as a big number modulo 3: 256 leaves 1 modulo 3,
    // so the sum of the bytes has the same remainder.
    unsigned sum = 0;
    for (std::size_t i = 0; i < 16; ++i) sum += static_cast<unsigned char>(e[i]);
    // A byte sum of 500, for example, leaves 2 and selects SHA-512.
    const EVP_MD* next = sum % 3 == 0 ? EVP_sha256() : sum % 3 == 1 ? EVP_sha384() : EVP_sha512();
    OPENSSL_cleanse(k.data(), k.size());
    k = Digest(next, e);
    // Rounds count from 1. Round 64 ends the loop if the last byte is at most 32, round 65 if it
    // is at most 33, and so on; at round 287 the limit is 255, so the loop must end by then.
    if (round >= 64 && static_cast<unsigned char>(e.back()) <= round - 32) break;
  }
  OPENSSL_cleanse(e.data(), e.size());
  // The last digest may be SHA-384 or SHA-512, so it is cut to the 32 bytes that are stored or
  // used as a key.
  k.resize(kHashLength);
  return k;
}

bool SameBytes(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp takes the same time wherever the bytes differ, but needs equal lengths, hence
  // the size test first.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string LittleEndian32(std::uint32_t value) {
  std::string out;
  // Lowest byte first: 0xFFFFFFFC becomes FC FF FF FF.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// The file key from a wrapped key ("UE" or "OE") and the hash that wraps it.
std::string Unwrap(std::string hashKey, std::string_view wrapped) {
  // Bytes after the first 32 are ignored. hashKey is taken by value so that this copy can be
  // wiped.
  std::string key = AESCipherBlocks(hashKey, kZeroVector, wrapped.substr(0, kHashLength), false);
  OPENSSL_cleanse(hashKey.data(), hashKey.size());
  return key;
}

}  // namespace

std::string AES256Password(std::string_view password) {
  // The cut counts bytes, so it can fall inside a multi-byte UTF-8 character.
  return std::string(password.substr(0, 127));
}

std::string AES256Hash(int revision, std::string_view password, std::string_view salt,
                       std::string_view userKey) {
  const std::string cut = AES256Password(password);
  if (revision == 5) {
    return Digest(EVP_sha256(), cut + std::string(salt) + std::string(userKey));
  }
  return HardenedHash(cut, salt, userKey);
}

std::string AES256OwnerFileKey(int revision, std::string_view password, std::string_view ownerKey,
                               std::string_view userKey, std::string_view ownerEncryptedKey) {
  // Checked before any substr, which would throw when its start lies past the end; a short value
  // thus counts as a failed match.
  if (ownerKey.size() < kStoredKeyLength || userKey.size() < kStoredKeyLength ||
      ownerEncryptedKey.size() < kHashLength) {
    return {};
  }
  // The hash takes exactly 48 bytes of the user key, so extra bytes after them must not enter it.
  const std::string_view u = userKey.substr(0, kStoredKeyLength);
  const std::string check = AES256Hash(revision, password, ownerKey.substr(32, kSaltLength), u);
  if (!SameBytes(check, ownerKey.substr(0, kHashLength))) return {};
  return Unwrap(AES256Hash(revision, password, ownerKey.substr(40, kSaltLength), u),
                ownerEncryptedKey);
}

std::string AES256UserFileKey(int revision, std::string_view password, std::string_view userKey,
                              std::string_view userEncryptedKey) {
  if (userKey.size() < kStoredKeyLength || userEncryptedKey.size() < kHashLength) return {};
  // The user hash takes no user key, unlike the owner hash.
  const std::string check = AES256Hash(revision, password, userKey.substr(32, kSaltLength), {});
  if (!SameBytes(check, userKey.substr(0, kHashLength))) return {};
  return Unwrap(AES256Hash(revision, password, userKey.substr(40, kSaltLength), {}),
                userEncryptedKey);
}

bool AES256PermsMatch(std::string_view fileKey, std::string_view perms, std::int32_t p,
                      bool encryptMetadata) {
  // Ensures a 16-byte plaintext, so the fixed offsets below are in range.
  if (perms.size() < 16 || fileKey.size() != kHashLength) return false;
  const std::string plain = AESCipherBlocks(fileKey, kZeroVector, perms.substr(0, 16), false);
  // Bytes 0 to 3 hold the permissions, 8 the flag and 9 to 11 the marker; bytes 4 to 7 and 12 to
  // 15 are not compared.
  return plain.compare(9, 3, "adb") == 0 &&
         plain.compare(0, 4, LittleEndian32(static_cast<std::uint32_t>(p))) == 0 &&
         plain[8] == (encryptMetadata ? 'T' : 'F');
}

TgtAES256Keys ComputeAES256Keys(std::string_view fileKey, std::string_view userPassword,
                                std::string_view ownerPassword) {
  TgtAES256Keys keys;
  const std::string userSalts = RandomBytes(2 * kSaltLength);
  keys.userKey =
      AES256Hash(6, userPassword, std::string_view(userSalts).substr(0, kSaltLength), {}) +
      userSalts;
  keys.userEncryptedKey = AESCipherBlocks(
      AES256Hash(6, userPassword, std::string_view(userSalts).substr(kSaltLength), {}), kZeroVector,
      fileKey, true);
  const std::string ownerSalts = RandomBytes(2 * kSaltLength);
  // This hash covers all 48 bytes of keys.userKey, salts included, so that value must be final by
  // now.
  keys.ownerKey = AES256Hash(6, ownerPassword, std::string_view(ownerSalts).substr(0, kSaltLength),
                             keys.userKey) +
                  ownerSalts;
  keys.ownerEncryptedKey = AESCipherBlocks(
      AES256Hash(6, ownerPassword, std::string_view(ownerSalts).substr(kSaltLength), keys.userKey),
      kZeroVector, fileKey, true);
  return keys;
}

std::string ComputeAES256Perms(std::string_view fileKey, std::int32_t p, bool encryptMetadata) {
  // 4 + 4 + 1 + 3 + 4 bytes fill exactly one block, which the unpadded cipher needs.
  std::string block = LittleEndian32(static_cast<std::uint32_t>(p)) + "\xFF\xFF\xFF\xFF";
  block += encryptMetadata ? 'T' : 'F';
  block += "adb";
  block += RandomBytes(4);
  return AESCipherBlocks(fileKey, kZeroVector, block, true);
}

}  // namespace rotulix::pdf
