/*
 * Gives tests a private scratch folder and helpers that read and write whole files as raw bytes. A
 * TempDir makes its folder when built and removes it with its contents when destroyed, so paths
 * from Path or Write are usable only while that object lives.
 */
#pragma once

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace rotulix::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    // The process id keeps test programs running at once apart, and the counter keeps folders of
    // one process apart: process 812 gets rotulix-test-812-0, then rotulix-test-812-1.
    FPath = std::filesystem::temp_directory_path() /
            ("rotulix-test-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++));
    std::filesystem::create_directories(FPath);
  }
  ~TempDir() {
    // With an error_code a failed removal is reported here instead of thrown out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  // A copy would remove the folder while the first object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    const auto path = FPath / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

 private:
  static int& Counter() {
    static int counter = 0;
    return counter;
  }
  std::filesystem::path FPath;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

// The names of the entries of a folder (none when it does not exist).
inline std::set<std::string> FileNamesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  if (!std::filesystem::exists(dir)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace rotulix::test
