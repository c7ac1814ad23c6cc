#pragma once

#include <string>
#include <vector>

namespace rotulix::platform {

// An installed font face: the file it lives in and its index there.
struct FontFaceFile {
  std::string filePath;
  int faceIndex = 0;
  bool operator==(const FontFaceFile&) const = default;
};

// The installed scalable fonts that have a glyph for codePoint, best first
// as the font service orders them for a sans-serif face of regular weight;
// at most maxFaces of them. Fonts whose outlines are not TrueType ("CFF"
// in OpenType) are left out when trueTypeOnly is set.
std::vector<FontFaceFile> FontsCovering(char32_t codePoint, bool trueTypeOnly,
                                        std::size_t maxFaces = 4);

}  // namespace rotulix::platform
