#pragma once

#include <filesystem>
#include <string>

namespace rotulix::platform {

// Temporary files and folders that runs of Rotulix killed before their
// clean-up left behind, told by the process id in their names: only those
// whose process is gone are removed, so the files of a job still running
// stay, and nothing else is touched.

// Removes, in target's folder, the files ".NAME.tmp-PID-N" (see
// TemporaryPathBeside) whose process is gone.
void RemoveLeftoverFilesBeside(const std::filesystem::path& target);

// Removes, in folder, the folders prefix + "PID-" + anything whose process
// is gone, with what they hold.
void RemoveLeftoverFolders(const std::filesystem::path& folder, const std::string& prefix);

// True when no process has this id any more.
bool ProcessIsGone(long pid);

}  // namespace rotulix::platform
