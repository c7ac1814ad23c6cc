#pragma once

#include <string>

#include "pdf/core/EncryptionSettings.h"

namespace rotulix::pdf {

// The protection levels an application can ask the facade for.
enum class TgtEncryptionLevel { el40bit = 0, el128bit = 1, elAES128bit = 2, elAES256bit = 3 };

// The encryption an application wants for the next save of a facade
// document. Passwords are UTF-8 as the application holds them.
struct TgtPDFEncryptionSettings {
  bool FEnabled = false;
  TgtEncryptionLevel FLevel = TgtEncryptionLevel::el40bit;
  std::string FOwnerPassword;
  std::string FUserPassword;
  TgtUserPermissions FUserPermissions = 0;
};

}  // namespace rotulix::pdf
