#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rotulix::platform {

// An installed font file as the font service finds it for a family and style.
struct InstalledFont {
  std::string family;    // the family of the face found ("Carlito" for "Calibri")
  std::string filePath;  // the file it lives in
  int faceIndex = 0;     // the face within a collection (0 for a single font)
  bool isCollection = false;
  std::string bytes;  // the complete file: a single font or the whole collection
};

// Where the installed font for family, bold and italic lives (bytes left
// empty). Only the family itself or a metric-compatible stand-in that the
// font configuration binds to it ("Calibri" -> "Carlito") counts; the
// generic fallback a font service offers for every unknown name does not,
// so an unknown family gives nothing.
std::optional<InstalledFont> FindInstalledFontFile(const std::string& family, bool bold,
                                                   bool italic);

// The installed font for family, bold and italic, with its file read
// whole. Only the family itself or a metric-compatible stand-in that the
// font configuration binds to it ("Calibri" -> "Carlito") counts; the
// generic fallback a font service offers for every unknown name does not,
// so an unknown family gives nothing. Also nothing when the file cannot be
// read or holds more than maxBytes.
std::optional<InstalledFont> FindInstalledFont(const std::string& family, bool bold, bool italic,
                                               std::size_t maxBytes = 64u << 20);

// Family names of every installed font, each once, sorted.
std::vector<std::string> InstalledFamilies();

}  // namespace rotulix::platform
