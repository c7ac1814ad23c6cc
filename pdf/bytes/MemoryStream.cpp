/*
 * Reads and writes a string held through a shared pointer. LookChar, GetChar and Read test FPos
 * against FStart and End(), while Write goes by FPos alone and may grow the string. Each
 * sub-stream keeps its own position over the same string, so End() asks for the size anew at each
 * call.
 */
#include "pdf/bytes/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace rotulix::pdf {

TgtMemoryStream::TgtMemoryStream() : TgtMemoryStream(std::string()) {}

TgtMemoryStream::TgtMemoryStream(std::string data)
    : TgtBaseStream(0, 0, false),
      FData(std::make_shared<std::string>(std::move(data))),
      FPos(0) {}

// Null data becomes a fresh empty string, so the other methods can use FData unchecked.
TgtMemoryStream::TgtMemoryStream(std::shared_ptr<std::string> data, std::int64_t start,
                                 std::int64_t length, bool limited)
    : TgtBaseStream(std::max<std::int64_t>(0, start), std::max<std::int64_t>(0, length), limited),
      FData(data ? std::move(data) : std::make_shared<std::string>()),
      FPos(FStart) {}

std::int64_t TgtMemoryStream::End() const {
  const auto size = static_cast<std::int64_t>(FData->size());
  return FLimited ? std::min(size, FStart + FLength) : size;
}

int TgtMemoryStream::LookChar() {
  if (FPos < FStart || FPos >= End()) return -1;
  // The cast keeps byte 0xFF at 255; as a signed char it would read as -1, the end mark.
  return static_cast<unsigned char>((*FData)[static_cast<std::size_t>(FPos)]);
}

int TgtMemoryStream::GetChar() {
  const int c = LookChar();
  if (c >= 0) ++FPos;
  return c;
}

std::size_t TgtMemoryStream::Read(std::uint8_t* buffer, std::size_t count) {
  const std::int64_t end = End();
  if (FPos < FStart || FPos >= end) return 0;
  const auto n = static_cast<std::size_t>(std::min<std::int64_t>(end - FPos, count));
  std::memcpy(buffer, FData->data() + FPos, n);
  FPos += static_cast<std::int64_t>(n);
  return n;
}

std::size_t TgtMemoryStream::Write(const std::uint8_t* buffer, std::size_t count) {
  if (count == 0) return 0;
  const auto pos = static_cast<std::size_t>(std::max<std::int64_t>(FPos, 0));
  // Growing fills any gap with zero bytes: with 3 bytes held and the position at 5, writing 2
  // makes the size 7 and bytes 3 and 4 zero.
  if (FData->size() < pos + count) FData->resize(pos + count);
  std::memcpy(FData->data() + pos, buffer, count);
  FPos = static_cast<std::int64_t>(pos + count);
  return count;
}

void TgtMemoryStream::SetPosition(std::int64_t position, TgtSeekOrigin origin) {
  switch (origin) {
    case TgtSeekOrigin::soBeginning: FPos = position; break;
    case TgtSeekOrigin::soCurrent: FPos += position; break;
    case TgtSeekOrigin::soEnd: FPos = End() + position; break;
  }
  FPos = std::max<std::int64_t>(FPos, 0);
}

std::shared_ptr<TgtBaseStream> TgtMemoryStream::MakeSubStream(std::int64_t start,
                                                              std::int64_t length, bool limited) {
  return std::make_shared<TgtMemoryStream>(FData, start, length, limited);
}

}  // namespace rotulix::pdf
