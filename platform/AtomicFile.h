#pragma once

#include <filesystem>
#include <functional>

namespace rotulix::platform {

// A name for a temporary file beside target, unique within this machine
// for this process ("." + target's name + ".tmp-" + pid + "-" + counter).
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target);

// Before a temporary file beside target is written: removes what killed
// runs left there (RemoveLeftoverFilesBeside), and raises std::system_error
// "cannot write TARGET: reason" when the folder is missing or cannot be
// written to, before any work is done.
void PrepareToWriteBeside(const std::filesystem::path& target,
                          const std::filesystem::path& temporary);

// Calls write with a temporary path beside target, then renames the file
// written there over target. When write throws or the rename fails, the
// temporary file is removed and target is left as it was.
void WriteFileAtomically(const std::filesystem::path& target,
                         const std::function<void(const std::filesystem::path&)>& write);

}  // namespace rotulix::platform
