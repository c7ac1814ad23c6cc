#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pdf/bytes/Stream.h"

namespace rotulix::pdf {

// Delivers the sample rows of decoded image data: a row holds width ×
// components values of noBits bits each, rows start on a byte boundary.
// Memory follows the data actually read: a row that the stream ends inside
// comes back short, whatever width the image dictionary declared.
class TgtPDImageStream {
 public:
  TgtPDImageStream(TgtStreamPtr stream, int width, int noComps, int noBits);

  // The next row's values, or nullptr at the end of the data (or when the
  // layout is not one of 1, 2, 4, 8 or 16 bits and 1 to 32 components).
  const std::vector<std::uint16_t>* GetLine();
  // The components of the next pixel, or nullptr at the end.
  const std::uint16_t* GetPixel();
  // Skips one row; false at the end of the data.
  bool SkipLine();
  // Back to the first row.
  void Reset();

  std::size_t GetLineBytes() const { return FLineBytes; }

 private:
  bool ReadRowBytes(std::string& bytes);

  TgtStreamPtr FStream;
  int FNoComps;
  int FNoBits;
  std::uint64_t FValuesPerLine = 0;
  std::size_t FLineBytes = 0;
  std::vector<std::uint16_t> FLine;
  std::size_t FPixelAt = 0;
};

}  // namespace rotulix::pdf
