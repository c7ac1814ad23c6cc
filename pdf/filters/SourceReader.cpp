#include "pdf/filters/SourceReader.h"

#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

TgtSourceReader::TgtSourceReader(TgtStreamPtr source, std::size_t blockSize)
    : FSource(std::move(source)), FBlockSize(blockSize == 0 ? 1 : blockSize) {
  if (!FSource) throw ExInvalidStream();
}

void TgtSourceReader::Reset() {
  FSource->Reset();
  FPos = FEnd = 0;
  FAtEnd = false;
}

bool TgtSourceReader::Refill() {
  if (FPos < FEnd) return true;
  if (FAtEnd) return false;
  // Allocated on first use and dropped at the end of the source, so idle
  // chains cost no buffer.
  if (FBuf.empty()) FBuf.resize(FBlockSize);
  FPos = 0;
  FEnd = FSource->Read(FBuf.data(), FBuf.size());
  if (FEnd == 0) {
    FAtEnd = true;
    std::vector<std::uint8_t>().swap(FBuf);
  }
  return FEnd > 0;
}

void TgtSourceReader::Release() {
  std::vector<std::uint8_t>().swap(FBuf);
  FPos = FEnd = 0;
  FAtEnd = true;
}

}  // namespace rotulix::pdf
