#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pdf/core/EncryptionSettings.h"
#include "pdf/core/PDDecryptionHook.h"

namespace rotulix::pdf {

class TgtPDDictionary;
class TgtPDBaseDoc;

class TgtPDBaseObject;

// Reads an "Encrypt" dictionary and the trailer's ID into stored settings.
// A dictionary this handler cannot honour (another filter, unknown "V" or
// "R", an RC4 key length that is not 40 to 128 bits in steps of 8, an
// unknown crypt filter) raises ExUnsupportedEncryption naming what it found;
// a missing or short "O", "U" (or "OE", "UE", "Perms" for AES-256) raises
// ExMissingEncryptionKeys.
TgtEncryptionSettings ReadEncryptionSettings(const TgtPDDictionary& encrypt,
                                             const TgtPDDictionary& trailer);

// Refuses a trailer "Encrypt" entry that is not a dictionary (value is what
// it resolves to, nullptr when it resolves to nothing):
// ExUnsupportedEncryption.
[[noreturn]] void RefuseEncryptEntry(const TgtPDBaseObject* value);

// The standard security handler on the reading side: authenticates a
// password once, keeps the file key, and decrypts strings and streams of
// each object with that object's key.
class TgtPDStandardDecryptor : public TgtPDSecurityHook {
 public:
  explicit TgtPDStandardDecryptor(const TgtEncryptionSettings& stored);
  ~TgtPDStandardDecryptor() override;

  // Tries the password as owner password, then as user password. On
  // success fills output (enabled, passwords, permissions, level; for an
  // AES-256 file opened by its owner the kept keys instead of the user
  // password) and returns true. An AES-256 file whose "Perms" does not
  // match "P" raises ExUnsupportedEncryption.
  bool CheckPassword(TgtEncryptionSettings& output, const std::string& password) override;
  bool IsOwner() const override;
  // Effective permissions: the stored settings' P bits plus wanted.
  TgtUserPermissions GetPermissions(TgtUserPermissions wanted) const override;

  std::string DecryptString(const std::string& bytes, std::uint32_t objNumber,
                            std::uint32_t genNumber) override;
  TgtStreamPtr DecryptStream(TgtStreamPtr raw, std::uint32_t objNumber,
                             std::uint32_t genNumber) override;
  bool DecryptsStream(const TgtPDDictionary& dict) const override;
  // Encrypts a string or stream data with the file's own key and crypt
  // filters: objects appended by an incremental update must be readable
  // with the keys the file already has. AES data get a fresh vector.
  std::string EncryptBytes(const std::string& data, std::uint32_t objNumber,
                           std::uint32_t genNumber, bool isString) override;

 private:
  struct State;
  std::unique_ptr<State> FState;
};

// The standard security handler on the writing side: computes "O", "U" and
// the file key (for AES-256 also "OE", "UE" and "Perms", with a random file
// key and salts) from output settings and the first string of the file's ID
// at construction, and encrypts bytes for each object.
class TgtPDStandardEncryptor : public TgtPDEncryptionHook {
 public:
  TgtPDStandardEncryptor(const TgtEncryptionSettings& output, const std::string& fileID);
  ~TgtPDStandardEncryptor() override;

  const std::string& GetOwnerKey() const;  // 32 bytes
  const std::string& GetUserKey() const;   // 32 bytes
  const std::string& GetFileID() const;    // as given
  std::int32_t GetPermissionValue() const;
  TgtPDFEncryptionLevel GetLevel() const;
  // RC4, or AES with a fresh random vector before the data.
  std::string EncryptBytes(const std::string& data, std::uint32_t objNumber,
                           std::uint32_t genNumber) const override;

  // A new "Encrypt" dictionary with Filter, U, O, (UE, OE), P, (Perms), V,
  // R, (CF, StmF, StrF) and Length, in that order.
  std::unique_ptr<TgtPDDictionary> MakeEncryptDict(TgtPDBaseDoc* parentDoc,
                                                   std::uint32_t objNumber) const override;

 private:
  struct State;
  std::unique_ptr<State> FState;
};

// The standard security handler (RC4 and AES, revisions 2 to 6) as a
// document opens and writes protected files with it.
TgtPDSecurityHandlers StandardSecurityHandlers();

}  // namespace rotulix::pdf
