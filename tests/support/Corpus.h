#pragma once

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace rotulix::test {

// The real-world PDFs of the shared corpus (read in place), sorted, without
// the files whose names start with one of the given prefixes. Empty when the
// corpus is not on this machine.
inline std::vector<std::filesystem::path> CorpusFiles(
    std::initializer_list<const char*> leaveOut = {}) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  const fs::path dir = fs::path(ROTULIX_CORPUS_DIR) / "sample-files";
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const bool left = std::any_of(leaveOut.begin(), leaveOut.end(), [&](const char* prefix) {
      return name.rfind(prefix, 0) == 0;
    });
    if (entry.path().extension() == ".pdf" && !left) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A test name made of a corpus file's name.
inline std::string CorpusTestName(const std::filesystem::path& path) {
  std::string name = path.stem().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

}  // namespace rotulix::test
