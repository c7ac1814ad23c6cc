#pragma once

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

namespace rotulix::test {

// The folder of the shared corpus's sample files, or an empty path when the
// corpus is not on this machine; that is said once, on stderr, and the
// corpus suites are then skipped.
inline std::filesystem::path CorpusDir() {
  namespace fs = std::filesystem;
  static const fs::path dir = [] {
    const fs::path configured(ROTULIX_CORPUS_DIR);
    std::error_code error;
    if (!configured.empty() && fs::is_directory(configured / "sample-files", error)) {
      return configured / "sample-files";
    }
    std::cerr << "PDF corpus not found (set ROTULIX_CORPUS_DIR or place it at ../shared/corpus): "
                 "the corpus tests are skipped\n";
    return fs::path();
  }();
  return dir;
}

// One corpus file by name, or an empty path without the corpus.
inline std::filesystem::path CorpusFile(const std::string& name) {
  const std::filesystem::path dir = CorpusDir();
  return dir.empty() ? dir : dir / name;
}

// The real-world PDFs of the shared corpus (read in place), sorted, without
// the files whose names start with one of the given prefixes. Empty when the
// corpus is not on this machine.
inline std::vector<std::filesystem::path> CorpusFiles(
    std::initializer_list<const char*> leaveOut = {}) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  const fs::path dir = CorpusDir();
  if (dir.empty()) return files;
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
