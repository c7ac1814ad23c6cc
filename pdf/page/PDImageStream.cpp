/*
 * Unpacks decoded image data into 16-bit sample values, row by row or pixel by pixel. ReadRowBytes
 * fetches the bytes, GetLine unpacks them into FLine, and GetPixel walks through FLine and calls
 * GetLine when it runs out. The returned pointers lead into FLine, so the next call that reads,
 * skips or resets may invalidate them.
 */
#include "pdf/page/PDImageStream.h"

#include <algorithm>

namespace rotulix::pdf {

namespace {

bool ValidLayout(int width, int noComps, int noBits) {
  return width > 0 && noComps >= 1 && noComps <= 32 &&
         (noBits == 1 || noBits == 2 || noBits == 4 || noBits == 8 || noBits == 16);
}

constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

TgtPDImageStream::TgtPDImageStream(TgtStreamPtr stream, int width, int noComps, int noBits)
    : FStream(std::move(stream)), FNoComps(noComps), FNoBits(noBits) {
  if (!FStream || !ValidLayout(width, noComps, noBits)) return;
  FValuesPerLine = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(noComps);
  if (noBits == 1) FValuesPerLine = (FValuesPerLine + 7) / 8 * 8;
  // Rounded up to whole bytes: 5 pixels of 3 components at 4 bits are 15 values, 60 bits, thus 8
  // bytes.
  FLineBytes =
      static_cast<std::size_t>((FValuesPerLine * static_cast<std::uint64_t>(noBits) + 7) / 8);
}

// Reads one row in chunks, so that a huge declared width costs memory only
// for the bytes the stream really has.
bool TgtPDImageStream::ReadRowBytes(std::string& bytes) {
  bytes.clear();
  // The constructor leaves 0 for a null stream or a rejected layout, so this test also keeps
  // FStream from being used when it is null.
  if (FLineBytes == 0) return false;
  std::string chunk;
  while (bytes.size() < FLineBytes) {
    const std::size_t want = std::min(kReadChunk, FLineBytes - bytes.size());
    if (FStream->Read(chunk, want) == 0) break;
    bytes += chunk;
  }
  return !bytes.empty();
}

const std::vector<std::uint16_t>* TgtPDImageStream::GetLine() {
  std::string bytes;
  FLine.clear();
  FPixelAt = 0;
  if (!ReadRowBytes(bytes)) return nullptr;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint64_t available =
      std::min<std::uint64_t>(FValuesPerLine, bytes.size() * 8 / static_cast<std::size_t>(FNoBits));
  FLine.reserve(static_cast<std::size_t>(available));
  if (FNoBits == 8) {
    FLine.assign(data, data + available);
  } else if (FNoBits == 1) {
    for (std::uint64_t i = 0; i < available; ++i) {
      // The highest bit comes first: value 10 is in byte 1, shifted down by 5.
      FLine.push_back(static_cast<std::uint16_t>((data[i >> 3] >> (7 - (i & 7))) & 1));
    }
  } else {
    // Any other depth, read from a big-endian bit buffer.
    std::uint32_t buffer = 0;
    int bufferBits = 0;
    std::size_t at = 0;
    const std::uint32_t mask = (1u << FNoBits) - 1;
    for (std::uint64_t i = 0; i < available; ++i) {
      // Bytes are fetched only as needed. At 4 bits, 0xA7 gives 10 and then 7 from one byte; at 16
      // bits each value takes two. The limit on available keeps the index inside the data.
      while (bufferBits < FNoBits) {
        buffer = (buffer << 8) | data[at++];
        bufferBits += 8;
      }
      bufferBits -= FNoBits;
      FLine.push_back(static_cast<std::uint16_t>((buffer >> bufferBits) & mask));
    }
  }
  return &FLine;
}

const std::uint16_t* TgtPDImageStream::GetPixel() {
  // A remainder too small for a whole pixel is dropped and the next row begins. After a direct
  // GetLine call, pixels start with the row it returned.
  if (FPixelAt + static_cast<std::size_t>(FNoComps) > FLine.size()) {
    if (!GetLine()) return nullptr;
    if (FLine.size() < static_cast<std::size_t>(FNoComps)) return nullptr;
  }
  const std::uint16_t* pixel = FLine.data() + FPixelAt;
  FPixelAt += static_cast<std::size_t>(FNoComps);
  return pixel;
}

bool TgtPDImageStream::SkipLine() {
  std::string bytes;
  FLine.clear();
  FPixelAt = 0;
  // The row is read and thrown away rather than sought past, and pixels left over from the current
  // row are lost too.
  return ReadRowBytes(bytes);
}

void TgtPDImageStream::Reset() {
  FLine.clear();
  FPixelAt = 0;
  if (FStream) FStream->Reset();
}

}  // namespace rotulix::pdf
