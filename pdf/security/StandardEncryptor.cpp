/*
 * Derives the keys for password-protected output and applies them: the constructor settles the key
 * material once for the chosen level, and the other methods only read it. EncryptBytes combines
 * the stored file key with an object's numbers to encrypt that object's data, while
 * MakeEncryptDict writes out the values from which a reader holding a password regains the same
 * file key. Both draw on one State, so dictionary and ciphertext agree as long as the file carries
 * the permission value and file ID kept there.
 */
#include <openssl/crypto.h>

#include "pdf/bytes/RandomBytes.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDString.h"
#include "pdf/security/AES256Keys.h"
#include "pdf/security/AESCrypt.h"
#include "pdf/security/Permissions.h"
#include "pdf/security/RC4.h"
#include "pdf/security/SecurityHandler.h"
#include "pdf/security/StandardKeys.h"

namespace rotulix::pdf {

namespace {

std::unique_ptr<TgtPDString> HexString(std::string_view bytes) {
  return std::make_unique<TgtPDString>(BytesToHex(bytes), true);
}

// MakeEncryptDict names this one filter in both StmF and StrF, so "StdCF" must match in all three
// places. Length counts bytes here, 32 or 16, unlike the bit count in the outer dictionary.
std::unique_ptr<TgtPDDictionary> CryptFilters(TgtCryptAlgorithm algorithm) {
  const bool aes256 = algorithm == TgtCryptAlgorithm::cryptAES256;
  auto standard = std::make_unique<TgtPDDictionary>();
  standard->Add("Length", std::make_unique<TgtPDInteger>(aes256 ? 32 : 16));
  standard->Add("AuthEvent", std::make_unique<TgtPDName>("DocOpen"));
  standard->Add("CFM", std::make_unique<TgtPDName>(aes256 ? "AESV3" : "AESV2"));
  auto filters = std::make_unique<TgtPDDictionary>();
  filters->Add("StdCF", std::move(standard));
  return filters;
}

int VersionOf(TgtPDFEncryptionLevel level) {
  switch (level) {
    case TgtPDFEncryptionLevel::elRC4_40Bit:
      return 1;
    case TgtPDFEncryptionLevel::elRC4_128Bit:
      return 2;
    case TgtPDFEncryptionLevel::elAES_128Bit:
      return 4;
    case TgtPDFEncryptionLevel::elAES_256Bit:
      return 5;
  }
  return 2;
}

}  // namespace

struct TgtPDStandardEncryptor::State {
  // A plain memset on memory about to be freed may be optimised away; OPENSSL_cleanse is not. The
  // file key is the one key string here that MakeEncryptDict does not write out.
  ~State() { OPENSSL_cleanse(fileKey.data(), fileKey.size()); }

  TgtPDFEncryptionLevel level = TgtPDFEncryptionLevel::elRC4_128Bit;
  TgtCryptAlgorithm algorithm = TgtCryptAlgorithm::cryptRC4;
  std::int32_t permission = 0;
  std::string fileID;
  std::string ownerKey;
  std::string userKey;
  std::string ownerEncryptedKey;  // AES-256 only, like the two below
  std::string userEncryptedKey;
  std::string perms;
  std::string fileKey;
  int revision = 3;
};

TgtPDStandardEncryptor::TgtPDStandardEncryptor(const TgtEncryptionSettings& output,
                                               const std::string& fileID)
    : FState(std::make_unique<State>()) {
  State& s = *FState;
  s.level = output.FLevel;
  s.algorithm = AlgorithmOf(s.level);
  s.permission = PermissionValue(output.FUserPermissions, s.level);
  s.fileID = fileID;
  s.revision = RevisionOf(s.level);
  // Without an owner password the user password protects the owner rights.
  const std::string& owner =
      output.FOwnerPassword.empty() ? output.FUserPassword : output.FOwnerPassword;
  if (s.level == TgtPDFEncryptionLevel::elAES_256Bit) {
    // Kept keys come as a set: these strings belong to this one file key, so none can be replaced
    // alone. The passwords in output play no part on this path.
    if (const auto& kept = output.FKeptKeys) {
      // Kept keys of a revision 5 file only work under revision 5.
      s.revision = kept->revision;
      s.fileKey = kept->fileKey;
      s.userKey = kept->userKey;
      s.userEncryptedKey = kept->userEncryptedKey;
      s.ownerKey = kept->ownerKey;
      s.ownerEncryptedKey = kept->ownerEncryptedKey;
    } else {
      s.fileKey = RandomBytes(32);
      TgtAES256Keys keys = ComputeAES256Keys(s.fileKey, output.FUserPassword, owner);
      s.userKey = std::move(keys.userKey);
      s.userEncryptedKey = std::move(keys.userEncryptedKey);
      s.ownerKey = std::move(keys.ownerKey);
      s.ownerEncryptedKey = std::move(keys.ownerEncryptedKey);
    }
    // Computed for kept keys too, because the permissions may differ from those the keys were
    // first written with.
    s.perms = ComputeAES256Perms(s.fileKey, s.permission, true);
    return;
  }
  const int revision = s.revision;
  const auto keyLength = static_cast<std::size_t>(EncryptLength(s.level));
  // The order of these three steps is fixed: ComputeFileKey takes the owner key and ComputeUserKey
  // takes the file key. Swapped, a step would work from an empty string and a reader could not
  // arrive at the same key.
  s.ownerKey = ComputeOwnerKey(owner, output.FUserPassword, revision, keyLength);
  // Metadata is always encrypted on output.
  s.fileKey = ComputeFileKey(output.FUserPassword, s.ownerKey, s.permission, s.fileID, revision,
                             keyLength, true);
  s.userKey = ComputeUserKey(s.fileKey, s.fileID, revision);
}

TgtPDStandardEncryptor::~TgtPDStandardEncryptor() = default;

const std::string& TgtPDStandardEncryptor::GetOwnerKey() const { return FState->ownerKey; }
const std::string& TgtPDStandardEncryptor::GetUserKey() const { return FState->userKey; }
const std::string& TgtPDStandardEncryptor::GetFileID() const { return FState->fileID; }
std::int32_t TgtPDStandardEncryptor::GetPermissionValue() const { return FState->permission; }
TgtPDFEncryptionLevel TgtPDStandardEncryptor::GetLevel() const { return FState->level; }

// The numbers must be those the object is written under, as a reader derives the key from them. A
// 5-byte RC4 file key gives an object key of min(5 + 5, 16) = 10 bytes; with AES-256 the numbers
// have no effect.
std::string TgtPDStandardEncryptor::EncryptBytes(const std::string& data, std::uint32_t objNumber,
                                                 std::uint32_t genNumber) const {
  std::string key = ComputeObjectKey(FState->fileKey, objNumber, genNumber, FState->algorithm);
  std::string out = FState->algorithm == TgtCryptAlgorithm::cryptRC4
                        ? RC4(key, data)
                        : AESEncrypt(key, RandomBytes(16), data);
  OPENSSL_cleanse(key.data(), key.size());
  return out;
}

std::unique_ptr<TgtPDDictionary> TgtPDStandardEncryptor::MakeEncryptDict(
    TgtPDBaseDoc* parentDoc, std::uint32_t objNumber) const {
  const State& s = *FState;
  const bool aes256 = s.level == TgtPDFEncryptionLevel::elAES_256Bit;
  auto encrypt = std::make_unique<TgtPDDictionary>(parentDoc, objNumber, 0);
  encrypt->Add("Filter", std::make_unique<TgtPDName>("Standard"));
  encrypt->Add("U", HexString(s.userKey));
  encrypt->Add("O", HexString(s.ownerKey));
  if (aes256) {
    encrypt->Add("UE", HexString(s.userEncryptedKey));
    encrypt->Add("OE", HexString(s.ownerEncryptedKey));
  }
  encrypt->Add("P", std::make_unique<TgtPDInteger>(s.permission));
  if (aes256) encrypt->Add("Perms", HexString(s.perms));
  encrypt->Add("V", std::make_unique<TgtPDInteger>(VersionOf(s.level)));
  // Taken from the state, not from the level, because kept keys may bring revision 5 while V is 5
  // for AES-256 either way.
  encrypt->Add("R", std::make_unique<TgtPDInteger>(s.revision));
  // Crypt filters belong to V 4 and 5; the RC4 levels are written as V 1 or 2 and go without.
  if (s.algorithm != TgtCryptAlgorithm::cryptRC4) {
    encrypt->Add("CF", CryptFilters(s.algorithm));
    encrypt->Add("StmF", std::make_unique<TgtPDName>("StdCF"));
    encrypt->Add("StrF", std::make_unique<TgtPDName>("StdCF"));
  }
  encrypt->Add("Length", std::make_unique<TgtPDInteger>(EncryptLength(s.level) * 8));
  return encrypt;
}

}  // namespace rotulix::pdf
