#include <openssl/crypto.h>

#include "pdf/core/HexDigits.h"
#include "pdf/security/AESCrypt.h"
#include "pdf/security/CryptStream.h"
#include "pdf/security/OwnerPassword.h"
#include "pdf/security/PasswordPadding.h"
#include "pdf/security/Permissions.h"
#include "pdf/security/RC4.h"
#include "pdf/security/SecurityHandler.h"
#include "pdf/security/StandardKeys.h"

namespace rotulix::pdf {

namespace {

// Hexadecimal digits to bytes; anything that is not a digit is skipped and
// an odd last digit is completed with 0.
std::string HexDigitsToBytes(std::string_view text) {
  std::string out;
  int high = -1;
  for (char c : text) {
    const int v = HexDigitValue(c);
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>(high << 4 | v));
      high = -1;
    }
  }
  if (high >= 0) out.push_back(static_cast<char>(high << 4));
  return out;
}

bool WrappedIn(std::string_view text, char open, char close) {
  return text.size() >= 2 && text.front() == open && text.back() == close;
}

// "O" and "U" as handed over by ReadEncryptionSettings: "<hex>" or "(bytes)".
std::string StoredBytes(std::string_view text) {
  if (WrappedIn(text, '<', '>')) return HexDigitsToBytes(text.substr(1, text.size() - 2));
  if (WrappedIn(text, '(', ')')) return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

std::string FileIDBytes(const TgtEncryptionSettings& stored) {
  if (stored.FFileIDIsHex) return HexDigitsToBytes(stored.FFileID);
  if (WrappedIn(stored.FFileID, '<', '>')) {
    return HexDigitsToBytes(std::string_view(stored.FFileID).substr(1, stored.FFileID.size() - 2));
  }
  return stored.FFileID;
}

void Cleanse(std::string& secret) { OPENSSL_cleanse(secret.data(), secret.size()); }

}  // namespace

struct TgtPDStandardDecryptor::State {
  ~State() {
    Cleanse(fileKey);
    Cleanse(objectKey);
  }

  // Algorithm 6 of ISO 32000-1 (user password check) for revisions 2 to 4;
  // stores the file key on success.
  bool CheckUser(std::string_view password) {
    std::string key =
        ComputeFileKey(password, ownerKey, permission, fileID, level, encryptMetadata);
    if (!UserKeyMatches(userKey, ComputeUserKey(key, fileID, level), level)) {
      Cleanse(key);
      return false;
    }
    fileKey = std::move(key);
    authenticated = true;
    return true;
  }

  // The key of one object, remembered for the next string of the same object.
  const std::string& ObjectKey(std::uint32_t objNumber, std::uint32_t genNumber) {
    if (!haveObjectKey || objNumber != keyObjNumber || genNumber != keyGenNumber) {
      Cleanse(objectKey);
      objectKey = ComputeObjectKey(fileKey, objNumber, genNumber, algorithm);
      keyObjNumber = objNumber;
      keyGenNumber = genNumber;
      haveObjectKey = true;
    }
    return objectKey;
  }

  TgtEncryptionSettings stored;
  std::string ownerKey;
  std::string userKey;
  std::string fileID;
  TgtPDFEncryptionLevel level = TgtPDFEncryptionLevel::elRC4_128Bit;
  TgtCryptAlgorithm algorithm = TgtCryptAlgorithm::cryptRC4;
  std::int32_t permission = 0;
  bool encryptMetadata = true;

  bool authenticated = false;
  bool isOwner = false;
  std::string fileKey;

  bool haveObjectKey = false;
  std::uint32_t keyObjNumber = 0;
  std::uint32_t keyGenNumber = 0;
  std::string objectKey;
};

TgtPDStandardDecryptor::TgtPDStandardDecryptor(const TgtEncryptionSettings& stored)
    : FState(std::make_unique<State>()) {
  State& s = *FState;
  s.stored = stored;
  s.ownerKey = StoredBytes(stored.FOwnerPassword);
  s.userKey = StoredBytes(stored.FUserPassword);
  s.fileID = FileIDBytes(stored);
  s.level = stored.FLevel;
  // The level decides the cipher: AES-128 is the AESV2 crypt filter.
  s.algorithm = stored.FLevel == TgtPDFEncryptionLevel::elAES_128Bit ? TgtCryptAlgorithm::cryptAES
                                                                     : TgtCryptAlgorithm::cryptRC4;
  s.permission = stored.FPermission;
  s.encryptMetadata = stored.FEncryptMetadata;
}

TgtPDStandardDecryptor::~TgtPDStandardDecryptor() = default;

bool TgtPDStandardDecryptor::CheckPassword(TgtEncryptionSettings& output,
                                           const std::string& password) {
  State& s = *FState;
  s.authenticated = false;
  s.isOwner = false;
  s.haveObjectKey = false;
  Cleanse(s.fileKey);
  s.fileKey.clear();

  // Owner password first (ISO 32000-1 algorithm 7): it unlocks the padded user
  // password stored in "O", which must then pass the user check.
  std::string padded = RecoverPaddedUserPassword(s.ownerKey, password, s.level);
  if (s.CheckUser(padded)) {
    s.isOwner = true;
    output.FIsOwner = true;
    output.FEnabled = true;
    output.FOwnerPassword = password;
    output.FUserPassword = UnpadPassword(padded);
    output.FUserPermissions = kAllPermissions;
    output.FLevel = s.level;
    output.FAlgorithm = s.algorithm;
    output.FPermission = s.permission;
    Cleanse(padded);
    return true;
  }
  Cleanse(padded);

  if (!s.CheckUser(password)) return false;
  output.FIsOwner = false;
  output.FEnabled = true;
  output.FUserPassword = password;
  output.FOwnerPassword = GenerateOwnerPassword();
  output.FUserPermissions = PermissionsFromP(s.permission, s.level);
  output.FLevel = s.level;
  output.FAlgorithm = s.algorithm;
  output.FPermission = s.permission;
  return true;
}

bool TgtPDStandardDecryptor::IsOwner() const { return FState->isOwner; }

TgtUserPermissions TgtPDStandardDecryptor::GetPermissions(TgtUserPermissions wanted) const {
  return EffectivePermissions(FState->stored.FUserPermissions, FState->permission, FState->level,
                              wanted);
}

std::string TgtPDStandardDecryptor::DecryptString(const std::string& bytes,
                                                  std::uint32_t objNumber,
                                                  std::uint32_t genNumber) {
  State& s = *FState;
  if (!s.authenticated) return bytes;
  const std::string& key = s.ObjectKey(objNumber, genNumber);
  if (s.algorithm == TgtCryptAlgorithm::cryptAES) return AESDecrypt(key, bytes);
  return RC4(key, bytes);
}

std::string TgtPDStandardDecryptor::EncryptBytes(const std::string& data,
                                                 std::uint32_t objNumber,
                                                 std::uint32_t genNumber) {
  State& s = *FState;
  if (!s.authenticated) return data;
  const std::string& key = s.ObjectKey(objNumber, genNumber);
  if (s.algorithm == TgtCryptAlgorithm::cryptAES) return AESEncrypt(key, ObjectVector(key), data);
  return RC4(key, data);
}

TgtStreamPtr TgtPDStandardDecryptor::DecryptStream(TgtStreamPtr raw, std::uint32_t objNumber,
                                                   std::uint32_t genNumber) {
  State& s = *FState;
  if (!s.authenticated || !raw) return raw;
  return std::make_shared<TgtCryptStream>(std::move(raw), s.ObjectKey(objNumber, genNumber),
                                          s.algorithm);
}

}  // namespace rotulix::pdf
