#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pdf/core/PDDecryptionHook.h"
#include "pdf/security/EncryptionSettings.h"

namespace rotulix::pdf {

class TgtPDDictionary;
class TgtPDBaseDoc;


// Reads an "Encrypt" dictionary and the trailer's ID into stored settings.
TgtEncryptionSettings ReadEncryptionSettings(const TgtPDDictionary& encrypt,
                                             const TgtPDDictionary& trailer);

// The standard security handler on the reading side: authenticates a
// password once, keeps the file key, and decrypts strings and streams of
// each object with that object's key.
class TgtPDStandardDecryptor : public TgtPDDecryptionHook {
 public:
  explicit TgtPDStandardDecryptor(const TgtEncryptionSettings& stored);
  ~TgtPDStandardDecryptor() override;

  // Tries the password as owner password, then as user password. On
  // success fills output (enabled, passwords, permissions, level) and
  // returns true.
  bool CheckPassword(TgtEncryptionSettings& output, const std::string& password);
  bool IsOwner() const;
  // Effective permissions: the stored settings' P bits plus wanted.
  TgtUserPermissions GetPermissions(TgtUserPermissions wanted) const;

  std::string DecryptString(const std::string& bytes, std::uint32_t objNumber,
                            std::uint32_t genNumber) override;
  TgtStreamPtr DecryptStream(TgtStreamPtr raw, std::uint32_t objNumber,
                             std::uint32_t genNumber) override;
  // Encrypts with the file's own key: objects appended by an incremental
  // update must be readable with the keys the file already has.
  std::string EncryptBytes(const std::string& data, std::uint32_t objNumber,
                           std::uint32_t genNumber);

 private:
  struct State;
  std::unique_ptr<State> FState;
};

// The standard security handler on the writing side: computes file ID, "O",
// "U" and the file key from output settings at construction and encrypts
// bytes for each object.
class TgtPDStandardEncryptor {
 public:
  TgtPDStandardEncryptor(const TgtEncryptionSettings& output, const std::string& creationDate);
  ~TgtPDStandardEncryptor();

  const std::string& GetOwnerKey() const;  // 32 bytes
  const std::string& GetUserKey() const;   // 32 bytes
  const std::string& GetFileID() const;    // 16 bytes
  std::int32_t GetPermissionValue() const;
  TgtPDFEncryptionLevel GetLevel() const;
  std::string EncryptBytes(const std::string& data, std::uint32_t objNumber,
                           std::uint32_t genNumber) const;

  // Brings an existing "Encrypt" dictionary in line with this encryptor
  // (U, O, P, V, R, Length where present).
  void UpdateEncryptDict(TgtPDDictionary& encrypt) const;
  // A new "Encrypt" dictionary with Filter, U, O, P, V, R, (CF, StmF, StrF)
  // and Length, in that order.
  std::unique_ptr<TgtPDDictionary> MakeEncryptDict(TgtPDBaseDoc* parentDoc,
                                                   std::uint32_t objNumber) const;

 private:
  struct State;
  std::unique_ptr<State> FState;
};

}  // namespace rotulix::pdf
