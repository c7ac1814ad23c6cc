/*
 * Computes the keys and check values of PDF password protection up to revision 4 from MD5 and RC4,
 * without keeping any state. Writing goes from the two passwords to "O", from "O" and the user
 * password to the file key, and from there to "U". Reading repeats the last two steps and compares
 * "U", or first undoes "O" to get at the user password. ComputeObjectKey then turns the file key
 * into the key of one object and is the one function that also covers AES-256.
 */
#include "pdf/security/StandardKeys.h"

#include <algorithm>

#include "pdf/security/MD5.h"
#include "pdf/security/PasswordPadding.h"
#include "pdf/security/RC4.h"

namespace rotulix::pdf {

namespace {

bool Revision2(int revision) {
  return revision == 2;
}

// Revision 2 keys are always 5 bytes.
std::size_t KeyLength(int revision, std::size_t keyLength) {
  // Capped at 16 because the key is cut from an MD5 digest, which has no more bytes.
  return Revision2(revision) ? 5 : std::min<std::size_t>(keyLength, 16);
}

// Revision 3 strengthens a digest by hashing its first n bytes 50 times.
std::string Rehash50(std::string digest, std::size_t n) {
  // Each round sees only the first n bytes of the digest before it, so n = 5 and n = 16 lead to
  // different keys. The result is still a full 16-byte digest, which the callers cut.
  for (int i = 0; i < 50; ++i) digest = MD5(std::string_view(digest).substr(0, n));
  return digest;
}

std::string XorKey(std::string_view key, unsigned char value) {
  // Each byte is combined with the same round number; 0 leaves the key unchanged.
  std::string out(key);
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ value);
  return out;
}

std::string LittleEndian(std::uint32_t value, int bytes) {
  std::string out;
  // Lowest byte first, and bytes beyond the count are dropped: 0x01020304 in 3 bytes gives 04 03
  // 02.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// 32 bytes exactly: stored values that are short are zero-filled, long ones
// cut, so damaged dictionaries never read out of range.
std::string Fixed32(std::string_view value) {
  std::string out(value.substr(0, 32));
  out.resize(32, '\0');
  return out;
}

}  // namespace

std::string ComputeFileKey(std::string_view userPassword, std::string_view ownerKey, std::int32_t p,
                           std::string_view fileID, int revision, std::size_t keyLength,
                           bool encryptMetadata) {
  const std::size_t n = KeyLength(revision, keyLength);
  // The order of the updates is part of the algorithm. A changed order raises no error here; it
  // shows only as correct passwords being refused.
  TgtMD5 md5;
  md5.Update(PadPassword(userPassword));
  md5.Update(Fixed32(ownerKey));
  // The cast keeps the bit pattern of a negative "P": -4 goes in as FC FF FF FF.
  md5.Update(LittleEndian(static_cast<std::uint32_t>(p), 4));
  md5.Update(fileID);
  // Only revision 4 knows unencrypted metadata; earlier ones ignore the flag.
  if (revision >= 4 && !encryptMetadata) md5.Update("\xFF\xFF\xFF\xFF");
  std::string digest = md5.Final();
  if (!Revision2(revision)) digest = Rehash50(std::move(digest), n);
  return digest.substr(0, n);
}

std::string ComputeOwnerRC4Key(std::string_view ownerPassword, int revision, std::size_t keyLength,
                               bool rehashKeyLength) {
  const std::size_t n = KeyLength(revision, keyLength);
  std::string digest = MD5(PadPassword(ownerPassword));
  if (!Revision2(revision)) digest = Rehash50(std::move(digest), rehashKeyLength ? n : 16);
  return digest.substr(0, n);
}

std::string ComputeOwnerKey(std::string_view ownerPassword, std::string_view userPassword,
                            int revision, std::size_t keyLength) {
  const std::string key = ComputeOwnerRC4Key(ownerPassword, revision, keyLength, true);
  std::string value = RC4(key, PadPassword(userPassword));
  if (!Revision2(revision)) {
    // The call above is round 0 with the plain key; 19 more rounds follow with the key altered by
    // the round number.
    for (unsigned char i = 1; i <= 19; ++i) value = RC4(XorKey(key, i), value);
  }
  return value;
}

std::string RecoverPaddedUserPassword(std::string_view ownerKey, std::string_view ownerPassword,
                                      int revision, std::size_t keyLength, bool rehashKeyLength) {
  const std::string key = ComputeOwnerRC4Key(ownerPassword, revision, keyLength, rehashKeyLength);
  std::string value = Fixed32(ownerKey);
  if (Revision2(revision)) return RC4(key, value);
  // Applying the same 20 keys again, from 19 down to 0, takes off the layers that ComputeOwnerKey
  // put on.
  for (int i = 19; i >= 0; --i) value = RC4(XorKey(key, static_cast<unsigned char>(i)), value);
  return value;
}

std::string ComputeUserKey(std::string_view fileKey, std::string_view fileID, int revision) {
  if (Revision2(revision)) return RC4(fileKey, PasswordPadding());
  TgtMD5 md5;
  md5.Update(PasswordPadding());
  md5.Update(fileID);
  std::string value = md5.Final();
  for (unsigned char i = 0; i <= 19; ++i) value = RC4(XorKey(fileKey, i), value);
  // RC4 keeps the length, so value still has the 16 bytes of the digest here.
  value.resize(32, '\0');
  return value;
}

bool UserKeyMatches(std::string_view storedUserKey, std::string_view computedUserKey,
                    int revision) {
  const std::size_t compared = Revision2(revision) ? 32 : 16;
  // A value that is too short counts as no match, so a truncated "U" is not accepted on fewer
  // bytes than the revision compares.
  if (storedUserKey.size() < compared || computedUserKey.size() < compared) return false;
  return storedUserKey.substr(0, compared) == computedUserKey.substr(0, compared);
}

std::string ComputeObjectKey(std::string_view fileKey, std::uint32_t objNumber,
                             std::uint32_t genNumber, TgtCryptAlgorithm algorithm) {
  if (algorithm == TgtCryptAlgorithm::cryptAES256) return std::string(fileKey);
  TgtMD5 md5;
  md5.Update(fileKey);
  // Object 10 of generation 0 adds 0A 00 00 and 00 00, which gives each object its own key.
  md5.Update(LittleEndian(objNumber, 3));
  md5.Update(LittleEndian(genNumber, 2));
  if (algorithm == TgtCryptAlgorithm::cryptAES) {
    md5.Update("sAlT");
    return md5.Final();
  }
  // A 5-byte file key gives a 10-byte object key; from 11 bytes on the result is the full 16.
  return md5.Final().substr(0, std::min<std::size_t>(fileKey.size() + 5, 16));
}

}  // namespace rotulix::pdf
