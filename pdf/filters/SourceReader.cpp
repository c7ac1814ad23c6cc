#include "pdf/filters/SourceReader.h"

#include "pdf/core/PDExceptions.h"

namespace rotulix::pdf {

TgtSourceReader::TgtSourceReader(TgtStreamPtr source, std::size_t blockSize)
    : FSource(std::move(source)), FBuf(blockSize == 0 ? 1 : blockSize) {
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
  FPos = 0;
  FEnd = FSource->Read(FBuf.data(), FBuf.size());
  if (FEnd == 0) FAtEnd = true;
  return FEnd > 0;
}

}  // namespace rotulix::pdf
