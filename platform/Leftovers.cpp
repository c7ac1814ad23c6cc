/*
 * Finds files and folders whose names carry the id of a process that no longer exists, and deletes
 * them. Both removal functions look at the direct entries of one folder and test the name, then
 * the process, then the kind of entry. The name parsers share LeadingPid, which also tells where
 * the digits stop. File-system errors are not reported: an unreadable folder ends the walk, and a
 * failed removal is passed over.
 */
#include "platform/Leftovers.h"

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>

namespace rotulix::platform {

namespace fs = std::filesystem;

namespace {

// The digits at text's start as a process id, and where they end.
std::optional<long> LeadingPid(std::string_view text, std::size_t& end) {
  long pid = 0;
  const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
  // from_chars also accepts a minus sign, so zero and negative ids are refused here; a number too
  // large for long arrives as an error.
  if (error != std::errc() || next == text.data() || pid <= 0) return std::nullopt;
  end = static_cast<std::size_t>(next - text.data());
  return pid;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The process id of a name ".NAME.tmp-PID-N", if it is one.
std::optional<long> PidOfTemporaryFile(std::string_view name) {
  // The last marker counts, since NAME may itself contain ".tmp-"; marker < 2 refuses a name with
  // nothing between the dot and the marker.
  const std::size_t marker = name.rfind(".tmp-");
  if (name.size() < 2 || name[0] != '.' || marker == std::string_view::npos || marker < 2) {
    return std::nullopt;
  }
  std::string_view rest = name.substr(marker + 5);
  std::size_t end = 0;
  const std::optional<long> pid = LeadingPid(rest, end);
  // For ".logo.png.tmp-812-3" rest is "812-3" and end is 3, so rest[3] must be '-' and "3" all
  // digits.
  if (!pid || end >= rest.size() || rest[end] != '-' || !AllDigits(rest.substr(end + 1))) {
    return std::nullopt;
  }
  return pid;
}

}  // namespace

bool ProcessIsGone(long pid) {
  // Signal 0 delivers nothing and only checks the target. A process of another user fails with
  // EPERM and so counts as running. Ids of 0 or less would address process groups.
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveLeftoverFilesBeside(const fs::path& target) {
  std::error_code error;
  // A bare file name has an empty parent, which stands for the current folder.
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::optional<long> pid = PidOfTemporaryFile(entry->path().filename().string());
    std::error_code ignored;
    if (pid && ProcessIsGone(*pid) && entry->is_regular_file(ignored)) {
      fs::remove(entry->path(), ignored);
    }
  }
}

void RemoveLeftoverFolders(const fs::path& folder, const std::string& prefix) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    std::size_t digits = 0;
    const std::optional<long> pid =
        LeadingPid(std::string_view(name).substr(prefix.size()), digits);
    // With prefix "job-" and name "job-812-x", digits is 3 and the character at 4 + 3 must be '-'.
    if (!pid || name.size() <= prefix.size() + digits || name[prefix.size() + digits] != '-') {
      continue;
    }
    std::error_code ignored;
    // is_directory follows symbolic links, so a link to a folder needs the second test to be left
    // alone.
    if (ProcessIsGone(*pid) && entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
      fs::remove_all(entry->path(), ignored);
    }
  }
}

}  // namespace rotulix::platform
