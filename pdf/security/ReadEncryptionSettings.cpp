#include "pdf/core/PDArray.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDString.h"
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

bool IsInteger(const TgtPDBaseObject* value, std::int64_t expected) {
  return value && value->IsInteger() && value->GetNumber() == static_cast<double>(expected);
}

bool UsesAESV2(const TgtPDDictionary& encrypt) {
  if (!IsInteger(encrypt.LookUp("V"), 4) || !IsInteger(encrypt.LookUp("R"), 4)) return false;
  const auto* filters = encrypt.LookUpAs<TgtPDDictionary>("CF");
  const auto* standard = filters ? filters->LookUpAs<TgtPDDictionary>("StdCF") : nullptr;
  return standard && standard->LookUpName("CFM") == "AESV2";
}

}  // namespace

TgtEncryptionSettings ReadEncryptionSettings(const TgtPDDictionary& encrypt,
                                             const TgtPDDictionary& trailer) {
  TgtEncryptionSettings settings;
  if (const auto* ids = trailer.LookUpAs<TgtPDArray>("ID"); ids && ids->GetLength() > 0) {
    if (const auto* first = As<TgtPDString>(ids->Get(0))) {
      settings.FFileID = first->GetString();
      settings.FFileIDIsHex = first->IsHexString();
    }
  }
  settings.FOwnerPassword = Wrapped(encrypt.LookUp("O"));
  settings.FUserPassword = Wrapped(encrypt.LookUp("U"));
  const auto* metadata = encrypt.LookUpAs<TgtPDBoolean>("EncryptMetadata");
  settings.FEncryptMetadata = !(metadata && !metadata->GetValue());
  settings.FAlgorithm = UsesAESV2(encrypt) ? TgtCryptAlgorithm::cryptAES : TgtCryptAlgorithm::cryptRC4;
  settings.FPermission = static_cast<std::int32_t>(encrypt.LookUpInteger("P", 0));
  const std::int64_t length = encrypt.LookUpInteger("Length", 40);
  if (length == 40) {
    settings.FLevel = TgtPDFEncryptionLevel::elRC4_40Bit;
  } else if (length == 128) {
    settings.FLevel = settings.FAlgorithm == TgtCryptAlgorithm::cryptAES
                          ? TgtPDFEncryptionLevel::elAES_128Bit
                          : TgtPDFEncryptionLevel::elRC4_128Bit;
  }
  // AESV2 always uses a 128-bit key; the top-level "Length" is optional in
  // that case (some writers put it only in the crypt filter), so it must not
  // turn an AES file into a 40-bit RC4 one.
  if (settings.FAlgorithm == TgtCryptAlgorithm::cryptAES) {
    settings.FLevel = TgtPDFEncryptionLevel::elAES_128Bit;
  }
  return settings;
}

}  // namespace rotulix::pdf
