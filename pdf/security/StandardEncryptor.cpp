#include <openssl/crypto.h>

#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDString.h"
#include "pdf/security/AESCrypt.h"
#include "pdf/security/MD5.h"
#include "pdf/security/Permissions.h"
#include "pdf/security/RC4.h"
#include "pdf/security/SecurityHandler.h"
#include "pdf/security/StandardKeys.h"

namespace rotulix::pdf {

namespace {

std::unique_ptr<TgtPDString> HexString(std::string_view bytes) {
  return std::make_unique<TgtPDString>(BytesToHex(bytes), true);
}

std::unique_ptr<TgtPDDictionary> AESCryptFilters() {
  auto standard = std::make_unique<TgtPDDictionary>();
  standard->Add("Length", std::make_unique<TgtPDInteger>(16));
  standard->Add("AuthEvent", std::make_unique<TgtPDName>("DocOpen"));
  standard->Add("CFM", std::make_unique<TgtPDName>("AESV2"));
  auto filters = std::make_unique<TgtPDDictionary>();
  filters->Add("StdCF", std::move(standard));
  return filters;
}

struct VersionRevision {
  int v;
  int r;
};

VersionRevision ForLevel(TgtPDFEncryptionLevel level) {
  switch (level) {
    case TgtPDFEncryptionLevel::elRC4_40Bit:
      return {1, 2};
    case TgtPDFEncryptionLevel::elRC4_128Bit:
      return {2, 3};
    case TgtPDFEncryptionLevel::elAES_128Bit:
      return {4, 4};
  }
  return {2, 3};
}

}  // namespace

struct TgtPDStandardEncryptor::State {
  ~State() { OPENSSL_cleanse(fileKey.data(), fileKey.size()); }

  TgtPDFEncryptionLevel level = TgtPDFEncryptionLevel::elRC4_128Bit;
  TgtCryptAlgorithm algorithm = TgtCryptAlgorithm::cryptRC4;
  std::int32_t permission = 0;
  std::string fileID;
  std::string ownerKey;
  std::string userKey;
  std::string fileKey;
};

TgtPDStandardEncryptor::TgtPDStandardEncryptor(const TgtEncryptionSettings& output,
                                               const std::string& creationDate)
    : FState(std::make_unique<State>()) {
  State& s = *FState;
  s.level = output.FLevel;
  s.algorithm = s.level == TgtPDFEncryptionLevel::elAES_128Bit ? TgtCryptAlgorithm::cryptAES
                                                               : TgtCryptAlgorithm::cryptRC4;
  s.permission = PermissionValue(output.FUserPermissions, s.level);
  s.fileID = MD5("Output1.pdf" + creationDate);
  // Without an owner password the user password protects the owner rights.
  const std::string& owner =
      output.FOwnerPassword.empty() ? output.FUserPassword : output.FOwnerPassword;
  s.ownerKey = ComputeOwnerKey(owner, output.FUserPassword, s.level);
  // Metadata is always encrypted on output.
  s.fileKey = ComputeFileKey(output.FUserPassword, s.ownerKey, s.permission, s.fileID, s.level,
                             true);
  s.userKey = ComputeUserKey(s.fileKey, s.fileID, s.level);
}

TgtPDStandardEncryptor::~TgtPDStandardEncryptor() = default;

const std::string& TgtPDStandardEncryptor::GetOwnerKey() const { return FState->ownerKey; }
const std::string& TgtPDStandardEncryptor::GetUserKey() const { return FState->userKey; }
const std::string& TgtPDStandardEncryptor::GetFileID() const { return FState->fileID; }
std::int32_t TgtPDStandardEncryptor::GetPermissionValue() const { return FState->permission; }
TgtPDFEncryptionLevel TgtPDStandardEncryptor::GetLevel() const { return FState->level; }

std::string TgtPDStandardEncryptor::EncryptBytes(const std::string& data, std::uint32_t objNumber,
                                                 std::uint32_t genNumber) const {
  std::string key = ComputeObjectKey(FState->fileKey, objNumber, genNumber, FState->algorithm);
  std::string out = FState->algorithm == TgtCryptAlgorithm::cryptAES
                        ? AESEncrypt(key, ObjectVector(key), data)
                        : RC4(key, data);
  OPENSSL_cleanse(key.data(), key.size());
  return out;
}

// An existing dictionary is made to describe exactly what this encryptor
// writes, whatever it said before: a file read as AES and saved as RC4 (or
// the reverse), or one whose "Length" was left out, would otherwise be
// unreadable.
void TgtPDStandardEncryptor::UpdateEncryptDict(TgtPDDictionary& encrypt) const {
  const State& s = *FState;
  const VersionRevision vr = ForLevel(s.level);
  encrypt.SetKeyValue("U", HexString(s.userKey));
  encrypt.SetKeyValue("O", HexString(s.ownerKey));
  encrypt.SetKeyValue("P", std::make_unique<TgtPDInteger>(s.permission));
  encrypt.SetKeyValue("V", std::make_unique<TgtPDInteger>(vr.v));
  encrypt.SetKeyValue("R", std::make_unique<TgtPDInteger>(vr.r));
  encrypt.SetKeyValue("Length", std::make_unique<TgtPDInteger>(EncryptLength(s.level) * 8));
  // The file key is computed with metadata encrypted.
  encrypt.Remove("EncryptMetadata");
  if (s.algorithm == TgtCryptAlgorithm::cryptAES) {
    encrypt.SetKeyValue("CF", AESCryptFilters());
    encrypt.SetKeyValue("StmF", std::make_unique<TgtPDName>("StdCF"));
    encrypt.SetKeyValue("StrF", std::make_unique<TgtPDName>("StdCF"));
  } else {
    encrypt.Remove("CF");
    encrypt.Remove("StmF");
    encrypt.Remove("StrF");
    encrypt.Remove("EFF");
  }
}

std::unique_ptr<TgtPDDictionary> TgtPDStandardEncryptor::MakeEncryptDict(
    TgtPDBaseDoc* parentDoc, std::uint32_t objNumber) const {
  const State& s = *FState;
  const VersionRevision vr = ForLevel(s.level);
  auto encrypt = std::make_unique<TgtPDDictionary>(parentDoc, objNumber, 0);
  encrypt->Add("Filter", std::make_unique<TgtPDName>("Standard"));
  encrypt->Add("U", HexString(s.userKey));
  encrypt->Add("O", HexString(s.ownerKey));
  encrypt->Add("P", std::make_unique<TgtPDInteger>(s.permission));
  encrypt->Add("V", std::make_unique<TgtPDInteger>(vr.v));
  encrypt->Add("R", std::make_unique<TgtPDInteger>(vr.r));
  if (s.algorithm == TgtCryptAlgorithm::cryptAES) {
    encrypt->Add("CF", AESCryptFilters());
    encrypt->Add("StmF", std::make_unique<TgtPDName>("StdCF"));
    encrypt->Add("StrF", std::make_unique<TgtPDName>("StdCF"));
  }
  encrypt->Add("Length", std::make_unique<TgtPDInteger>(EncryptLength(s.level) * 8));
  return encrypt;
}

}  // namespace rotulix::pdf
