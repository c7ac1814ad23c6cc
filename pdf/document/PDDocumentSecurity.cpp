// The document's protection: permissions read from a file, and the
// encryption a caller asks for on the next save.
#include "pdf/document/PDDocument.h"

namespace rotulix::pdf {

namespace {

TgtPDFEncryptionLevel LevelFromRecord(std::uint8_t level) {
  switch (level) {
    case 0: return TgtPDFEncryptionLevel::elRC4_40Bit;
    case 1: return TgtPDFEncryptionLevel::elRC4_128Bit;
    case 3:
      return TgtPDFEncryptionLevel::elAES_256Bit;
    // 2 and any number without a case of its own end here, so a record with Level 7 is treated
    // like one with Level 2.
    default: return TgtPDFEncryptionLevel::elAES_128Bit;
  }
}

}  // namespace

void TgtPDDocument::Authorize(const TgtPDPermissions& wanted, const std::string& password) {
  FPassword = password;
  // Without Enable only the password changes: the record and settings of an earlier call stay in
  // force, so this does not switch protection off.
  if (!wanted.Enable) return;
  FPermissions = wanted;
  FPermissions.Level = static_cast<std::uint8_t>(LevelFromRecord(wanted.Level));
  // With no base document the record is kept, but no encryption settings are made here.
  if (!FBaseDoc) return;
  auto settings = std::make_unique<TgtEncryptionSettings>();
  settings->FEnabled = true;
  settings->FOwnerPassword = wanted.OwnerPassword;
  settings->FUserPassword = wanted.UserPassword;
  settings->FLevel = LevelFromRecord(wanted.Level);
  settings->FAlgorithm = AlgorithmOf(settings->FLevel);
  settings->FUserPermissions = MapUserpermissions(wanted);
  settings->FEncryptMetadata = true;
  FBaseDoc->SetUserEncryptionSettings(std::move(settings));
}

std::optional<TgtPDFEncryptionLevel> TgtPDDocument::GetEncryptionLevel() const {
  if (!FBaseDoc || !FBaseDoc->GetIsEncrypted()) return std::nullopt;
  return FBaseDoc->GetEncryptSettings().FLevel;
}

const TgtEncryptionSettings* TgtPDDocument::GetOutputEncryption() const {
  if (!FBaseDoc) return nullptr;
  const TgtEncryptionSettings* settings = FBaseDoc->GetUserEncryptionSettings();
  return settings && settings->FEnabled ? settings : nullptr;
}

TgtPDPermissions TgtPDDocument::GetPermissions() const {
  TgtPDPermissions record = FPermissions;
  // The rights of an encrypted file win over the stored record. Otherwise the record is mapped to
  // permission flags and back, so both cases give their result through MapToRecord.
  if (FBaseDoc && FBaseDoc->GetIsEncrypted()) {
    MapToRecord(FBaseDoc->GetPermissions(0), record);
  } else {
    MapToRecord(MapUserpermissions(FPermissions), record);
  }
  return record;
}

}  // namespace rotulix::pdf
