#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pdf/bytes/Stream.h"
#include "pdf/core/EncryptionSettings.h"

namespace rotulix::pdf {

class TgtPDBaseDoc;
class TgtPDBaseObject;
class TgtPDDictionary;

// How the parser reaches the security handler of a protected file: strings
// and stream data are decrypted with a key derived for the object they
// belong to. The handlers themselves live above this layer and are handed
// in through TgtPDSecurityHandlers.
class TgtPDDecryptionHook {
 public:
  virtual ~TgtPDDecryptionHook() = default;

  virtual std::string DecryptString(const std::string& bytes, std::uint32_t objNumber,
                                    std::uint32_t genNumber) = 0;
  // A stream delivering the decrypted bytes of raw.
  virtual TgtStreamPtr DecryptStream(TgtStreamPtr raw, std::uint32_t objNumber,
                                     std::uint32_t genNumber) = 0;
  // Whether the data of a stream with this dictionary is encrypted at all:
  // cross-reference streams never are, and a file may leave its metadata
  // in the clear.
  virtual bool DecryptsStream(const TgtPDDictionary&) const { return true; }
};

// The handler a protected file was opened with, as the base document and
// the writer use it beyond decrypting: a save that keeps the file's
// protection encrypts new bytes with the same file key.
class TgtPDSecurityHook : public TgtPDDecryptionHook {
 public:
  // Tries the password as owner password, then as user password; on
  // success fills output with what a save that keeps the protection needs
  // and returns true.
  virtual bool CheckPassword(TgtEncryptionSettings& output, const std::string& password) = 0;
  virtual bool IsOwner() const = 0;
  // Effective permissions: what the file grants plus wanted.
  virtual TgtUserPermissions GetPermissions(TgtUserPermissions wanted) const = 0;
  // A string or stream data encrypted with the file's own key and crypt
  // filters, for objects written beside those already protected with it.
  virtual std::string EncryptBytes(const std::string& data, std::uint32_t objNumber,
                                   std::uint32_t genNumber, bool isString) = 0;
};

// The writing side of a new protection: made from the output settings and
// the first string of the file's ID.
class TgtPDEncryptionHook {
 public:
  virtual ~TgtPDEncryptionHook() = default;

  virtual std::string EncryptBytes(const std::string& data, std::uint32_t objNumber,
                                   std::uint32_t genNumber) const = 0;
  // The "Encrypt" dictionary that describes this protection.
  virtual std::unique_ptr<TgtPDDictionary> MakeEncryptDict(TgtPDBaseDoc* parentDoc,
                                                           std::uint32_t objNumber) const = 0;
};

// The security handlers a document opens and writes protected files with.
// A document without them refuses protected files (ExUnsupportedEncryption)
// and cannot be saved with protection.
struct TgtPDSecurityHandlers {
  // Reads the trailer's "Encrypt" entry (encrypt: what it resolves to, of
  // any kind; nullptr when it resolves to nothing) into read and returns the
  // handler for it; raises ExUnsupportedEncryption for what it cannot open.
  std::function<std::unique_ptr<TgtPDSecurityHook>(
      const TgtPDBaseObject* encrypt, const TgtPDDictionary& trailer, TgtEncryptionSettings& read)>
      OpenDecryptor;
  std::function<std::unique_ptr<TgtPDEncryptionHook>(const TgtEncryptionSettings& output,
                                                     const std::string& fileID)>
      MakeEncryptor;
};

}  // namespace rotulix::pdf
