/*
 * Opens protected documents: checks a password against the stored settings, keeps the resulting
 * file key and uses it to decrypt, or encrypt again, the strings and streams of single objects.
 * The constructor normalises the settings into State, and CheckPassword must succeed before the
 * cipher methods do anything; until then they hand data back unchanged. For revisions 5 and 6 the
 * file key is unwrapped from OE or UE, for older ones it is computed from the password. Either way
 * it passes through State::Accept, which marks the state as authenticated. Object keys are derived
 * on demand, and the last one is cached.
 */
#include <openssl/crypto.h>

#include "pdf/bytes/HexDigits.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/bytes/RandomBytes.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/security/AES256Keys.h"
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
      // Pairs are formed across skipped characters: "4A 6" gives the bytes 4A and 60.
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
  // Stripping just the outermost pair leaves brackets inside the bytes alone. Text without a
  // wrapping is taken as the bytes themselves.
  if (WrappedIn(text, '<', '>')) return HexDigitsToBytes(text.substr(1, text.size() - 2));
  if (WrappedIn(text, '(', ')')) return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

std::string FileIDBytes(const TgtEncryptionSettings& stored) {
  // ReadFileID stores bare digits and sets the flag; the bracketed form is the other way a
  // hexadecimal ID can arrive.
  if (stored.FFileIDIsHex) return HexDigitsToBytes(stored.FFileID);
  if (WrappedIn(stored.FFileID, '<', '>')) {
    return HexDigitsToBytes(std::string_view(stored.FFileID).substr(1, stored.FFileID.size() - 2));
  }
  return stored.FFileID;
}

// OPENSSL_cleanse is not optimised away as a plain memset before destruction may be. The string
// keeps its length and then holds zeros, so a caller that goes on using it must clear or assign
// it.
void Cleanse(std::string& secret) { OPENSSL_cleanse(secret.data(), secret.size()); }

}  // namespace

struct TgtPDStandardDecryptor::State {
  ~State() {
    Cleanse(fileKey);
    Cleanse(objectKey);
  }

  bool AES256() const { return revision >= 5; }

  // Algorithm 6 of ISO 32000-1 (user password check) for revisions 2 to 4;
  // stores the file key on success.
  bool CheckUser(std::string_view password) {
    // For these revisions a password is checked by computing the key it would give and comparing
    // the "U" value made from that key with the stored one.
    std::string key = ComputeFileKey(password, ownerKey, permission, fileID, revision, keyLength,
                                     encryptMetadata);
    if (!UserKeyMatches(userKey, ComputeUserKey(key, fileID, revision), revision)) {
      Cleanse(key);
      return false;
    }
    Accept(std::move(key));
    return true;
  }

  // The "Perms" entry seals "P" with the file key; a file whose "P" was
  // changed afterwards is refused rather than opened with the changed
  // permissions.
  void Accept(std::string key) {
    // The check comes before any member is set, so after the exception the state is still
    // unauthenticated and holds no file key.
    if (AES256() && !AES256PermsMatch(key, stored.FPerms, permission, encryptMetadata)) {
      Cleanse(key);
      throw ExUnsupportedEncryption("/Perms does not match /P");
    }
    fileKey = std::move(key);
    authenticated = true;
  }

  // The key of one object, remembered for the next string of the same object.
  const std::string& ObjectKey(std::uint32_t objNumber, std::uint32_t genNumber,
                               TgtCryptAlgorithm algorithm) {
    // The algorithm belongs to the cache key because strings and streams of one object may use
    // different ones and then need different keys. The returned reference is to the cached member,
    // which the next call for another object overwrites.
    if (!haveObjectKey || objNumber != keyObjNumber || genNumber != keyGenNumber ||
        algorithm != keyAlgorithm) {
      Cleanse(objectKey);
      objectKey = ComputeObjectKey(fileKey, objNumber, genNumber, algorithm);
      keyObjNumber = objNumber;
      keyGenNumber = genNumber;
      keyAlgorithm = algorithm;
      haveObjectKey = true;
    }
    return objectKey;
  }

  std::string Encrypt(const std::string& data, std::uint32_t objNumber, std::uint32_t genNumber,
                      TgtCryptAlgorithm algorithm) {
    if (!authenticated || algorithm == TgtCryptAlgorithm::cryptNone) return data;
    const std::string& key = ObjectKey(objNumber, genNumber, algorithm);
    if (algorithm == TgtCryptAlgorithm::cryptRC4) return RC4(key, data);
    // Each call draws a new 16-byte vector, so equal data do not give equal output.
    return AESEncrypt(key, RandomBytes(16), data);
  }

  // Kept whole because later steps still need the wrapped keys, "Perms" and the stored user
  // permissions.
  TgtEncryptionSettings stored;
  std::string ownerKey;
  std::string userKey;
  std::string fileID;
  TgtPDFEncryptionLevel level = TgtPDFEncryptionLevel::elRC4_128Bit;
  int revision = 3;
  std::size_t keyLength = 16;
  TgtCryptAlgorithm stringAlgorithm = TgtCryptAlgorithm::cryptRC4;
  TgtCryptAlgorithm streamAlgorithm = TgtCryptAlgorithm::cryptRC4;
  std::int32_t permission = 0;
  bool encryptMetadata = true;

  // fileKey is usable just while this is true; Accept sets the two together.
  bool authenticated = false;
  bool isOwner = false;
  std::string fileKey;

  // The cached object key and what it was derived for. The flag is needed since 0 is a possible
  // value of both numbers.
  bool haveObjectKey = false;
  std::uint32_t keyObjNumber = 0;
  std::uint32_t keyGenNumber = 0;
  TgtCryptAlgorithm keyAlgorithm = TgtCryptAlgorithm::cryptRC4;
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
  // Settings made by hand (not read from a file) name only the level.
  s.revision = stored.FRevision != 0 ? stored.FRevision : RevisionOf(stored.FLevel);
  s.keyLength = static_cast<std::size_t>(stored.FKeyLength != 0 ? stored.FKeyLength
                                                                : EncryptLength(stored.FLevel));
  if (stored.FRevision != 0) {
    s.stringAlgorithm = stored.FStringAlgorithm;
    s.streamAlgorithm = stored.FStreamAlgorithm;
  } else {
    s.stringAlgorithm = s.streamAlgorithm = AlgorithmOf(stored.FLevel);
  }
  s.permission = stored.FPermission;
  s.encryptMetadata = stored.FEncryptMetadata;
}

TgtPDStandardDecryptor::~TgtPDStandardDecryptor() = default;

// Can be called repeatedly. The owner reading is tried first, so a password that serves as both
// gives owner rights.
bool TgtPDStandardDecryptor::CheckPassword(TgtEncryptionSettings& output,
                                           const std::string& password) {
  State& s = *FState;
  // Nothing of an earlier attempt may survive: a failed call leaves the object locked, and the
  // cached object key, derived from the old file key, must not be reused.
  s.authenticated = false;
  s.isOwner = false;
  s.haveObjectKey = false;
  Cleanse(s.fileKey);
  s.fileKey.clear();
  // These three are filled in before the outcome is known, so they are set even when the call
  // returns false.
  output.FLevel = s.level;
  output.FAlgorithm = AlgorithmOf(s.level);
  output.FPermission = s.permission;

  if (s.AES256()) {
    // The owner's hash in these revisions also covers "U", hence the user key among the arguments.
    // An empty result means that the password is not the owner's.
    std::string key = AES256OwnerFileKey(s.revision, password, s.ownerKey, s.userKey,
                                         s.stored.FOwnerEncryptedKey);
    if (!key.empty()) {
      // Passed as a copy because the key is needed again for the kept keys below. isOwner is set
      // afterwards, so it stays false if Accept throws.
      s.Accept(key);
      s.isOwner = true;
      output.FIsOwner = true;
      output.FEnabled = true;
      output.FOwnerPassword = password;
      // The user password cannot be recovered: a save keeps the keys.
      output.FUserPassword.clear();
      output.FUserPermissions = kAllPermissions;
      auto kept = std::make_shared<TgtEncryptionSettings::KeptKeys>();
      kept->revision = s.revision;
      kept->fileKey = key;
      // An entry may be longer than its meaningful part, as KeyEntry checks a minimum length; the
      // cuts keep 48 bytes of "U" and "O" and 32 of the wrapped keys.
      kept->userKey = s.userKey.substr(0, 48);
      kept->userEncryptedKey = s.stored.FUserEncryptedKey.substr(0, 32);
      kept->ownerKey = s.ownerKey.substr(0, 48);
      kept->ownerEncryptedKey = s.stored.FOwnerEncryptedKey.substr(0, 32);
      output.FKeptKeys = std::move(kept);
      Cleanse(key);
      return true;
    }
    key = AES256UserFileKey(s.revision, password, s.userKey, s.stored.FUserEncryptedKey);
    if (key.empty()) return false;
    s.Accept(std::move(key));
  } else {
    // Owner password first (ISO 32000-1 algorithm 7): it unlocks the padded
    // user password stored in "O", which must then pass the user check.
    // Keys shorter than 128 bits: both readings of the rehash are in use.
    std::string padded =
        RecoverPaddedUserPassword(s.ownerKey, password, s.revision, s.keyLength, true);
    // A wrong owner password also yields some padded bytes; that they pass the user check is the
    // proof that it was right.
    bool owner = s.CheckUser(padded);
    // With 16-byte keys the second attempt is skipped. A revision 3 file with /Length 64 has 8
    // bytes and gets both.
    if (!owner && s.keyLength < 16 && s.revision >= 3) {
      Cleanse(padded);
      padded = RecoverPaddedUserPassword(s.ownerKey, password, s.revision, s.keyLength, false);
      owner = s.CheckUser(padded);
    }
    if (owner) {
      s.isOwner = true;
      output.FIsOwner = true;
      output.FEnabled = true;
      output.FOwnerPassword = password;
      // Unlike in the AES-256 case the user password is known here, so it is handed over without
      // its padding.
      output.FUserPassword = UnpadPassword(padded);
      output.FUserPermissions = kAllPermissions;
      Cleanse(padded);
      return true;
    }
    Cleanse(padded);
    // The same password, now taken as the user's own. On success isOwner keeps the false set at
    // the start.
    if (!s.CheckUser(password)) return false;
  }
  output.FIsOwner = false;
  output.FEnabled = true;
  output.FUserPassword = password;
  // The real owner password is unknown at this point, so the output gets a generated one instead
  // of an empty or outdated value.
  output.FOwnerPassword = GenerateOwnerPassword();
  output.FUserPermissions = PermissionsFromP(s.permission, s.level);
  return true;
}

bool TgtPDStandardDecryptor::IsOwner() const { return FState->isOwner; }

TgtUserPermissions TgtPDStandardDecryptor::GetPermissions(TgtUserPermissions wanted) const {
  // Combines the stored permissions with the "P" bits and the wanted ones. It does not look at
  // isOwner, so an owner gets no extra rights from this method.
  return EffectivePermissions(FState->stored.FUserPermissions, FState->permission, FState->level,
                              wanted);
}

std::string TgtPDStandardDecryptor::DecryptString(const std::string& bytes,
                                                  std::uint32_t objNumber,
                                                  std::uint32_t genNumber) {
  State& s = *FState;
  if (!s.authenticated || s.stringAlgorithm == TgtCryptAlgorithm::cryptNone) return bytes;
  // The reference stays valid for this call, as nothing else asks for an object key before the
  // cipher has run.
  const std::string& key = s.ObjectKey(objNumber, genNumber, s.stringAlgorithm);
  if (s.stringAlgorithm == TgtCryptAlgorithm::cryptRC4) return RC4(key, bytes);
  return AESDecrypt(key, bytes);
}

std::string TgtPDStandardDecryptor::EncryptBytes(const std::string& data, std::uint32_t objNumber,
                                                 std::uint32_t genNumber, bool isString) {
  State& s = *FState;
  // Shares the object key cache with decryption, so it also needs a password accepted by
  // CheckPassword.
  return s.Encrypt(data, objNumber, genNumber, isString ? s.stringAlgorithm : s.streamAlgorithm);
}

TgtStreamPtr TgtPDStandardDecryptor::DecryptStream(TgtStreamPtr raw, std::uint32_t objNumber,
                                                   std::uint32_t genNumber) {
  State& s = *FState;
  // A null stream is returned as null, and without a password or with the Identity filter the raw
  // stream itself goes back to the caller.
  if (!s.authenticated || !raw || s.streamAlgorithm == TgtCryptAlgorithm::cryptNone) return raw;
  return std::make_shared<TgtCryptStream>(
      std::move(raw), s.ObjectKey(objNumber, genNumber, s.streamAlgorithm), s.streamAlgorithm);
}

bool TgtPDStandardDecryptor::DecryptsStream(const TgtPDDictionary& dict) const {
  // Cross-reference streams are not encrypted in PDF, because they must be readable before any key
  // exists. Metadata streams are left out when EncryptMetadata is false.
  if (dict.IsDict("XRef")) return false;
  return FState->encryptMetadata || !dict.IsDict("Metadata");
}

}  // namespace rotulix::pdf
