/*
 * Turns an encryption dictionary and the trailer's ID into TgtEncryptionSettings, or throws when
 * the dictionary cannot be honoured. ReadEncryptionSettings first checks handler, version and
 * revision, then derives key length, algorithms and level from them, and last takes over the
 * password entries. No password is tried here; the result is what TgtPDStandardDecryptor is
 * constructed from. Unsupported values go through Refuse, with the offending value described in a
 * shortened, printable form.
 */
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDString.h"

#include <optional>
#include "pdf/security/SecurityHandler.h"

namespace rotulix::pdf {

namespace {

// The string as stored, wrapped the way it was written: "<hex digits>" or
// "(bytes)". A missing or non-string value gives "()".
std::string Wrapped(const TgtPDBaseObject* value) {
  const auto* text = As<TgtPDString>(value);
  if (!text) return "()";
  if (text->IsHexString()) return "<" + text->GetString() + ">";
  return "(" + text->GetString() + ")";
}

// A value from a hostile file, short and printable enough for a message.
std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 32)) {
    // Spaces, control characters and bytes from 127 up become "?". The test holds whether char is
    // signed or not, since high bytes are then either negative or above 126. A name of 40
    // characters is shown as 32 characters and "...".
    out.push_back(c > ' ' && c < 127 ? c : '?');
  }
  if (text.size() > 32) out += "...";
  return out;
}

// The first matching test decides, so the narrower kinds stand first: integer before number,
// stream before dictionary.
std::string DescribeKind(const TgtPDBaseObject& value) {
  if (value.IsString()) return "a string";
  if (value.IsArray()) return "an array";
  if (value.IsInteger()) return "an integer";
  if (value.IsNumber()) return "a number";
  if (value.IsName()) return "a name";
  if (value.IsStream()) return "a stream";
  if (value.IsDict()) return "a dictionary";
  if (value.IsNull()) return "null";
  return std::string("a ") + value.GetTypeName();
}

// How a value is described in a refusal: "/Name", a number, or its kind.
std::string Describe(const TgtPDBaseObject* value) {
  if (!value) return "missing";
  if (const auto* name = As<TgtPDName>(value)) return "/" + Shown(name->GetValue());
  if (value->IsInteger()) return std::to_string(static_cast<long long>(value->GetNumber()));
  return DescribeKind(*value);
}

// Being noreturn lets callers use a pointer after its null check and lets CryptFilterMethod end
// without a return value.
[[noreturn]] void Refuse(const std::string& what) {
  throw ExUnsupportedEncryption(what);
}

// An integer entry, or Refuse when it is present but not an integer.
std::optional<std::int64_t> IntegerEntry(const TgtPDDictionary& dict, std::string_view key) {
  const TgtPDBaseObject* value = dict.LookUp(key);
  // An explicit null counts as absent, so the caller's default applies to it as well.
  if (!value || value->IsNull()) return std::nullopt;
  if (!value->IsInteger()) Refuse("/" + std::string(key) + " " + Describe(value));
  return static_cast<std::int64_t>(value->GetNumber());
}

// The bytes of a password entry; ExMissingEncryptionKeys when it is not a
// string of at least minimum bytes.
std::string KeyEntry(const TgtPDDictionary& dict, std::string_view key, std::size_t minimum) {
  const auto* text = dict.LookUpAs<TgtPDString>(key);
  if (!text) throw ExMissingEncryptionKeys("/" + std::string(key));
  std::string bytes = text->GetBytes();
  if (bytes.size() < minimum) throw ExMissingEncryptionKeys("/" + std::string(key));
  return bytes;
}

// What a crypt filter named by StmF or StrF does (Identity when absent).
TgtCryptAlgorithm CryptFilterMethod(const TgtPDDictionary& encrypt, std::string_view key,
                                    int version) {
  const TgtPDBaseObject* value = encrypt.LookUp(key);
  if (!value || value->IsNull()) return TgtCryptAlgorithm::cryptNone;
  const auto* name = As<TgtPDName>(value);
  if (!name) Refuse("/" + std::string(key) + " " + Describe(value));
  // Identity is a reserved name and needs no entry in CF, so it has to be handled before the
  // lookup that refuses undefined filters.
  if (name->GetValue() == "Identity") return TgtCryptAlgorithm::cryptNone;
  const auto* filters = encrypt.LookUpAs<TgtPDDictionary>("CF");
  const auto* filter = filters ? filters->LookUpAs<TgtPDDictionary>(name->GetValue()) : nullptr;
  if (!filter) Refuse("crypt filter /" + Shown(name->GetValue()) + " is not defined");
  const TgtPDBaseObject* method = filter->LookUp("CFM");
  // A CFM that is present but not a name leaves methodName empty. It then matches none of the
  // cases below and is refused, whereas a missing CFM means no encryption.
  const std::string methodName = As<TgtPDName>(method) ? As<TgtPDName>(method)->GetValue() : "";
  if (!method || methodName == "None") return TgtCryptAlgorithm::cryptNone;
  // Methods are tied to the version because the key length is: version 4 works with 16 bytes and
  // version 5 with 32. AESV3 under /V 4 is therefore refused.
  if (version == 4 && methodName == "V2") return TgtCryptAlgorithm::cryptRC4;
  if (version == 4 && methodName == "AESV2") return TgtCryptAlgorithm::cryptAES;
  if (version == 5 && methodName == "AESV3") return TgtCryptAlgorithm::cryptAES256;
  Refuse("crypt filter method " + Describe(method) + " with /V " + std::to_string(version));
}

bool ValidRevisionFor(int version, int revision) {
  switch (version) {
    case 1:
    case 2:
      return revision == 2 || revision == 3;
    case 4:
      return revision == 4;
    case 5:
      return revision == 5 || revision == 6;
    default:
      return false;
  }
}

// The RC4 key length of a V 2 dictionary: "Length" in bits, 40 when absent.
int RC4KeyBytes(const TgtPDDictionary& encrypt) {
  // Length 128 gives 16 bytes and an absent entry gives 5. A Length of 16, as if counted in bytes,
  // is below 40 and refused.
  const std::int64_t bits = IntegerEntry(encrypt, "Length").value_or(40);
  if (bits < 40 || bits > 128 || bits % 8 != 0) Refuse("/Length " + std::to_string(bits));
  return static_cast<int>(bits / 8);
}

void ReadFileID(const TgtPDDictionary& trailer, TgtEncryptionSettings& settings) {
  if (const auto* ids = trailer.LookUpAs<TgtPDArray>("ID"); ids && ids->GetLength() > 0) {
    // The ID's first string goes into the file key for revisions 2 to 4. Without an ID the
    // settings keep their default instead of being refused, and a wrong value would show up later
    // as a password that does not fit.
    if (const auto* first = As<TgtPDString>(ids->Get(0))) {
      settings.FFileID = first->GetString();
      settings.FFileIDIsHex = first->IsHexString();
    }
  }
}

}  // namespace

void RefuseEncryptEntry(const TgtPDBaseObject* value) {
  if (!value) Refuse("/Encrypt refers to no object");
  Refuse("/Encrypt is " + DescribeKind(*value) + ", not a dictionary");
}

TgtEncryptionSettings ReadEncryptionSettings(const TgtPDDictionary& encrypt,
                                             const TgtPDDictionary& trailer) {
  const TgtPDBaseObject* filter = encrypt.LookUp("Filter");
  if (!As<TgtPDName>(filter) || As<TgtPDName>(filter)->GetValue() != "Standard") {
    Refuse("/Filter " + Describe(filter));
  }
  const auto version = IntegerEntry(encrypt, "V");
  const auto revision = IntegerEntry(encrypt, "R");
  if (!version || (*version != 1 && *version != 2 && *version != 4 && *version != 5)) {
    Refuse("/V " + (version ? std::to_string(*version) : std::string("missing")));
  }
  if (!revision || *revision < 2 || *revision > 6) {
    Refuse("/R " + (revision ? std::to_string(*revision) : std::string("missing")));
  }
  // The range checks above make the casts to int lossless. They test each number alone, so this
  // one catches bad pairs: /V 4 with /R 6 passes both checks and is refused here.
  if (!ValidRevisionFor(static_cast<int>(*version), static_cast<int>(*revision))) {
    Refuse("/R " + std::to_string(*revision) + " with /V " + std::to_string(*version));
  }

  TgtEncryptionSettings settings;
  settings.FVersion = static_cast<int>(*version);
  settings.FRevision = static_cast<int>(*revision);
  // P is a set of 32 bits and may be written as an unsigned number: 4294967292 becomes -4, with
  // the same bits. The exact bits matter because they go into the file key.
  settings.FPermission = static_cast<std::int32_t>(IntegerEntry(encrypt, "P").value_or(0));
  ReadFileID(trailer, settings);
  const auto* metadata = encrypt.LookUpAs<TgtPDBoolean>("EncryptMetadata");
  // Revisions before 4 have no unencrypted metadata and ignore the entry.
  settings.FEncryptMetadata = settings.FRevision < 4 || !(metadata && !metadata->GetValue());

  switch (settings.FVersion) {
    case 1:
    case 2: {
      // Length counts just for version 2 with revision 3; the other combinations here use 40 bits.
      // /V 2 /R 3 /Length 64 gives 8 bytes, while the same Length with /R 2 gives 5.
      settings.FKeyLength =
          settings.FVersion == 1 || settings.FRevision == 2 ? 5 : RC4KeyBytes(encrypt);
      settings.FStringAlgorithm = settings.FStreamAlgorithm = TgtCryptAlgorithm::cryptRC4;
      // The level follows the revision and not the key length, so a revision 3 file with a 5-byte
      // key still has the 128-bit level. Code that needs the real length must read FKeyLength.
      settings.FLevel = settings.FRevision == 2 ? TgtPDFEncryptionLevel::elRC4_40Bit
                                                : TgtPDFEncryptionLevel::elRC4_128Bit;
      break;
    }
    case 4: {
      settings.FKeyLength = 16;
      settings.FStreamAlgorithm = CryptFilterMethod(encrypt, "StmF", 4);
      settings.FStringAlgorithm = CryptFilterMethod(encrypt, "StrF", 4);
      // Strings and streams may use different filters, but there is one level for both. AES in
      // either of them makes it AES; with RC4 or Identity in both it stays RC4 128-bit.
      const bool aes = settings.FStreamAlgorithm == TgtCryptAlgorithm::cryptAES ||
                       settings.FStringAlgorithm == TgtCryptAlgorithm::cryptAES;
      settings.FLevel =
          aes ? TgtPDFEncryptionLevel::elAES_128Bit : TgtPDFEncryptionLevel::elRC4_128Bit;
      break;
    }
    default: {
      settings.FKeyLength = 32;
      settings.FStreamAlgorithm = CryptFilterMethod(encrypt, "StmF", 5);
      settings.FStringAlgorithm = CryptFilterMethod(encrypt, "StrF", 5);
      settings.FLevel = TgtPDFEncryptionLevel::elAES_256Bit;
      break;
    }
  }
  // This follows from the level alone and can differ from the two algorithms set above, for
  // instance when StmF is Identity. Decryption of a file has to go by the separate string and
  // stream algorithms.
  settings.FAlgorithm = AlgorithmOf(settings.FLevel);

  if (settings.FRevision >= 5) {
    // Called for the length check, with the result dropped: 48 bytes are a 32-byte hash and two
    // 8-byte salts. The values themselves are stored further down, together with those of older
    // revisions.
    KeyEntry(encrypt, "O", 48);
    KeyEntry(encrypt, "U", 48);
    settings.FOwnerEncryptedKey = KeyEntry(encrypt, "OE", 32);
    settings.FUserEncryptedKey = KeyEntry(encrypt, "UE", 32);
    settings.FPerms = KeyEntry(encrypt, "Perms", 16);
  } else {
    KeyEntry(encrypt, "O", 1);
    KeyEntry(encrypt, "U", 1);
  }
  // Both entries are strings by now, since KeyEntry has thrown otherwise. The wrapping tells
  // StoredBytes whether to decode hexadecimal digits or take the bytes as they are.
  settings.FOwnerPassword = Wrapped(encrypt.LookUp("O"));
  settings.FUserPassword = Wrapped(encrypt.LookUp("U"));
  return settings;
}

}  // namespace rotulix::pdf
