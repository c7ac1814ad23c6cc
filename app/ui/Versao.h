#pragma once

namespace rotulix::ui {

// The program's version as the build names it ("major.minor.patch").
const char* GetVersionExe();

}  // namespace rotulix::ui
