/*
 * Builds the bulk, string and stream-to-stream transfers on a few virtual methods, and keeps the
 * window arithmetic of base streams. The default Read is a loop over GetChar; the copying forms go
 * through Read and Write in blocks of at most 64 KiB. A bulk read of 0 bytes, or a GetChar below
 * 0, is taken as the end of the data.
 */
#include "pdf/bytes/Stream.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace rotulix::pdf {

namespace {
constexpr std::size_t kCopyBlock = 64 * 1024;
}

// Accepts nothing by default, so copying into a stream without its own Write returns 0 although
// the source is read.
std::size_t TgtStream::Write(const std::uint8_t*, std::size_t) { return 0; }

void TgtStream::SetPosition(std::int64_t, TgtSeekOrigin) {}

std::size_t TgtStream::Read(std::uint8_t* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const int c = GetChar();
    if (c < 0) break;
    buffer[done++] = static_cast<std::uint8_t>(c);
  }
  return done;
}

std::size_t TgtStream::Read(std::string& buffer, std::size_t count) {
  buffer.resize(count);
  const std::size_t got = Read(reinterpret_cast<std::uint8_t*>(buffer.data()), count);
  buffer.resize(got);
  return got;
}

std::size_t TgtStream::Read(TgtStream& outStream, std::size_t count) {
  return outStream.Write(*this, count);
}

std::size_t TgtStream::Write(std::string_view buffer) {
  return Write(reinterpret_cast<const std::uint8_t*>(buffer.data()), buffer.size());
}

std::size_t TgtStream::Write(std::uint8_t byte) { return Write(&byte, 1); }

std::size_t TgtStream::Write(TgtStream& inStream, std::size_t count) {
  std::vector<std::uint8_t> block(std::min(count, kCopyBlock));
  std::size_t total = 0;
  while (total < count) {
    const std::size_t want = std::min(block.size(), count - total);
    const std::size_t got = inStream.Read(block.data(), want);
    if (got == 0) break;
    total += Write(block.data(), got);
    if (got < want) break;
  }
  return total;
}

long TgtStream::ReadLine(std::string& buffer, std::size_t count) {
  buffer.clear();
  int c = GetChar();
  if (c < 0) return -1;
  while (c >= 0 && buffer.size() < count) {
    if (c == '\n') break;
    if (c == '\r') {
      // Peeking first lets CR LF count as one line end, while a lone CR leaves the next byte
      // unread.
      if (LookChar() == '\n') GetChar();
      break;
    }
    buffer.push_back(static_cast<char>(c));
    c = GetChar();
  }
  return static_cast<long>(buffer.size());
}

std::size_t TgtStream::CopyFrom(TgtStream& inStream) {
  std::vector<std::uint8_t> block(kCopyBlock);
  std::size_t total = 0;
  for (;;) {
    const std::size_t got = inStream.Read(block.data(), block.size());
    if (got == 0) break;
    total += Write(block.data(), got);
  }
  return total;
}

std::string TgtStream::ReadAll() {
  // Read through a block of its own, so that the result grows with what
  // arrives: most streams are small, and a result sized a block ahead
  // would clear and return a block's worth of memory for each of them.
  std::string out;
  // Left uninitialised: only the bytes Read has filled are appended.
  const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(kCopyBlock);
  for (;;) {
    const std::size_t got = Read(block.get(), kCopyBlock);
    if (got == 0) break;
    out.append(reinterpret_cast<const char*>(block.get()), got);
  }
  return out;
}

void TgtBaseStream::MoveStart(std::int64_t delta) {
  FStart += delta;
  // A limited window keeps its end: start 10 and length 20 moved by 4 become 14 and 16, still
  // ending at 30.
  if (FLimited) FLength = std::max<std::int64_t>(0, FLength - delta);
  SetPosition(FStart);
}

std::int64_t TgtBaseStream::GetEnd() {
  const std::int64_t size = GetSize();
  if (!FLimited) return size;
  // Clamped because a window may reach past the data: start 10, length 20 and size 25 give 25.
  return std::clamp<std::int64_t>(FStart + FLength, 0, size);
}

}  // namespace rotulix::pdf
