#pragma once

#include <filesystem>

namespace rotulix::platform {

// Asks the desktop to open file with the default application for its type
// (xdg-open, started without a shell and not waited for). Returns
// false when the opener could not be started.
bool OpenWithDesktop(const std::filesystem::path& file);

}  // namespace rotulix::platform
