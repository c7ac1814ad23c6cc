#include "pdf/filters/FilterStream.h"

#include <algorithm>
#include <cstring>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/filters/Predictor.h"

namespace rotulix::pdf {

TgtFilterStream::TgtFilterStream(TgtStreamPtr source, std::unique_ptr<TgtDecode> decoder,
                                 std::unique_ptr<TgtEncode> encoder)
    : FStream(std::move(source)),
      FDecoder(std::move(decoder)),
      FEncoder(std::move(encoder)),
      FCur(nullptr),
      FLimit(nullptr) {
  if (!FStream || !FDecoder) throw ExInvalidStream();
}

TgtFilterStream::~TgtFilterStream() = default;

TgtDecode& TgtFilterStream::Stage() {
  if (FPredictor) return *FPredictor;
  return *FDecoder;
}

void TgtFilterStream::SetPredictor(int predictor, int columns, int colors, int bits) {
  if (predictor == 1) return;
  auto stage = std::make_unique<TgtStreamPredictor>(*FDecoder, predictor, columns, colors, bits);
  if (stage->IsOk()) FPredictor = std::move(stage);
}

// Decoding starts lazily on the first read, from the first byte of the
// source, so a chain built over a window reads that window from its start
// wherever the underlying file stands.
void TgtFilterStream::Start() {
  if (FStarted) return;
  FStarted = true;
  FDecoder->Reset();
  if (FPredictor) FPredictor->Reset();
}

void TgtFilterStream::Reset() {
  FStarted = false;
  FAtEnd = false;
  FCur = FLimit = nullptr;
  Start();
}

bool TgtFilterStream::Fill() {
  if (FCur < FLimit) return true;
  if (FAtEnd) return false;
  Start();
  // The block buffer exists only while data is being read: a document keeps
  // thousands of stream objects, and most are read once or never.
  if (FBuf.empty()) FBuf.resize(kBlockSize);
  const std::size_t got = Stage().Decode(FBuf.data(), FBuf.size());
  FCur = FBuf.data();
  FLimit = FCur + got;
  if (got == 0) {
    FAtEnd = true;
    std::vector<std::uint8_t>().swap(FBuf);
    FCur = FLimit = nullptr;
  }
  return got > 0;
}

std::size_t TgtFilterStream::Read(std::uint8_t* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    if (FCur < FLimit) {
      const std::size_t n = std::min(static_cast<std::size_t>(FLimit - FCur), count - done);
      std::memcpy(buffer + done, FCur, n);
      FCur += n;
      done += n;
      continue;
    }
    if (FAtEnd) break;
    const std::size_t want = count - done;
    if (want >= kBlockSize) {
      // Large request: decode straight into the caller's memory.
      Start();
      const std::size_t got = Stage().Decode(buffer + done, want);
      if (got == 0) {
        FAtEnd = true;
        break;
      }
      done += got;
    } else if (!Fill()) {
      break;
    }
  }
  return done;
}

int TgtFilterStream::ReadRawChar() {
  if (!FPredictor) return GetChar();
  Start();
  return FPredictor->ReadRawChar();
}

std::size_t TgtFilterStream::Write(const std::uint8_t* buffer, std::size_t count) {
  return FEncoder ? FEncoder->Write(buffer, count) : 0;
}

std::size_t TgtFilterStream::WriteEncoded(TgtStream& outStream, std::size_t count) {
  return FEncoder ? FEncoder->Write(outStream, count) : 0;
}

}  // namespace rotulix::pdf
