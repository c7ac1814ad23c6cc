#pragma once

#include <cstdint>
#include <string>

#include "pdf/core/EncryptionSettings.h"

namespace rotulix::pdf {

// Permissions and passwords as the document facade hands them over before a
// save.
struct TgtPDPermissions {
  bool Print = true;
  bool PrintHighQuality = true;
  bool ModifyContents = true;
  bool CopyText = true;
  bool ModifyTextAnnots = true;
  bool FillForms = true;
  bool AssmbleDoc = true;
  bool PrintToDigitalCopy = true;
  std::string OwnerPassword;
  std::string UserPassword;
  std::uint8_t Level = 2;  // 0 RC4 40-bit, 1 RC4 128-bit, 2 AES 128-bit, 3 AES 256-bit
  bool Enable = false;
};

TgtUserPermissions MapUserpermissions(const TgtPDPermissions& permissions);
// The record's eight booleans from a permission set (passwords, level and
// Enable untouched).
void MapToRecord(TgtUserPermissions permissions, TgtPDPermissions& record);

}  // namespace rotulix::pdf
