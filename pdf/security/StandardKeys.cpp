#include "pdf/security/StandardKeys.h"

#include <algorithm>

#include "pdf/security/AESCrypt.h"
#include "pdf/security/MD5.h"
#include "pdf/security/PasswordPadding.h"
#include "pdf/security/RC4.h"

namespace rotulix::pdf {

namespace {

bool Revision2(TgtPDFEncryptionLevel level) { return level == TgtPDFEncryptionLevel::elRC4_40Bit; }

std::size_t KeyLength(TgtPDFEncryptionLevel level) {
  return static_cast<std::size_t>(EncryptLength(level));
}

// Revision 3 strengthens a digest by hashing its first n bytes 50 times.
std::string Rehash50(std::string digest, std::size_t n) {
  for (int i = 0; i < 50; ++i) digest = MD5(std::string_view(digest).substr(0, n));
  return digest;
}

std::string XorKey(std::string_view key, unsigned char value) {
  std::string out(key);
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ value);
  return out;
}

std::string LittleEndian(std::uint32_t value, int bytes) {
  std::string out;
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

std::string ComputeFileKey(std::string_view userPassword, std::string_view ownerKey,
                           std::int32_t p, std::string_view fileID,
                           TgtPDFEncryptionLevel level, bool encryptMetadata) {
  const std::size_t n = KeyLength(level);
  TgtMD5 md5;
  md5.Update(PadPassword(userPassword));
  md5.Update(Fixed32(ownerKey));
  md5.Update(LittleEndian(static_cast<std::uint32_t>(p), 4));
  md5.Update(fileID);
  if (!Revision2(level) && !encryptMetadata) md5.Update("\xFF\xFF\xFF\xFF");
  std::string digest = md5.Final();
  if (!Revision2(level)) digest = Rehash50(std::move(digest), n);
  return digest.substr(0, n);
}

std::string ComputeOwnerRC4Key(std::string_view ownerPassword, TgtPDFEncryptionLevel level) {
  const std::size_t n = KeyLength(level);
  std::string digest = MD5(PadPassword(ownerPassword));
  if (!Revision2(level)) digest = Rehash50(std::move(digest), 16);
  return digest.substr(0, n);
}

std::string ComputeOwnerKey(std::string_view ownerPassword, std::string_view userPassword,
                            TgtPDFEncryptionLevel level) {
  const std::string key = ComputeOwnerRC4Key(ownerPassword, level);
  std::string value = RC4(key, PadPassword(userPassword));
  if (!Revision2(level)) {
    for (unsigned char i = 1; i <= 19; ++i) value = RC4(XorKey(key, i), value);
  }
  return value;
}

std::string RecoverPaddedUserPassword(std::string_view ownerKey, std::string_view ownerPassword,
                                      TgtPDFEncryptionLevel level) {
  const std::string key = ComputeOwnerRC4Key(ownerPassword, level);
  std::string value = Fixed32(ownerKey);
  if (Revision2(level)) return RC4(key, value);
  for (int i = 19; i >= 0; --i) value = RC4(XorKey(key, static_cast<unsigned char>(i)), value);
  return value;
}

std::string ComputeUserKey(std::string_view fileKey, std::string_view fileID,
                           TgtPDFEncryptionLevel level) {
  if (Revision2(level)) return RC4(fileKey, PasswordPadding());
  TgtMD5 md5;
  md5.Update(PasswordPadding());
  md5.Update(fileID);
  std::string value = md5.Final();
  for (unsigned char i = 0; i <= 19; ++i) value = RC4(XorKey(fileKey, i), value);
  value.resize(32, '\0');
  return value;
}

bool UserKeyMatches(std::string_view storedUserKey, std::string_view computedUserKey,
                    TgtPDFEncryptionLevel level) {
  const std::size_t compared = Revision2(level) ? 32 : 16;
  if (storedUserKey.size() < compared || computedUserKey.size() < compared) return false;
  return storedUserKey.substr(0, compared) == computedUserKey.substr(0, compared);
}

std::string ComputeObjectKey(std::string_view fileKey, std::uint32_t objNumber,
                             std::uint32_t genNumber, TgtCryptAlgorithm algorithm) {
  TgtMD5 md5;
  md5.Update(fileKey);
  md5.Update(LittleEndian(objNumber, 3));
  md5.Update(LittleEndian(genNumber, 2));
  if (algorithm == TgtCryptAlgorithm::cryptAES) {
    md5.Update("sAlT");
    return md5.Final();
  }
  return md5.Final().substr(0, std::min<std::size_t>(fileKey.size() + 5, 16));
}

std::string ObjectVector(std::string_view objectKey) {
  return AESEncryptBlock(objectKey, std::string(16, '\0'));
}

}  // namespace rotulix::pdf
