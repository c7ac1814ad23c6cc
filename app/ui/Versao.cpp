/*
 * Returns the build's version constant, so that callers need not include rotulix/Version.h.
 */
#include "app/ui/Versao.h"

#include "rotulix/Version.h"

namespace rotulix::ui {

const char* GetVersionExe() {
  return kVersion;
}

}  // namespace rotulix::ui
