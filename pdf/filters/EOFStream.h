#pragma once

#include "pdf/bytes/Stream.h"

namespace rotulix::pdf {

// The stream for a filter this library does not know: the raw bytes pass
// through unchanged. LookChar always answers -1 and GetSize 0, so a reader
// that peeks treats the data as opaque; GetChar and the bulk Read deliver
// every byte. Position, base stream, undecoded stream, Reset and Close
// belong to the source.
class TgtEOFStream : public TgtStream {
 public:
  using TgtStream::Read;
  using TgtStream::Write;

  // Raises ExInvalidStream when source is missing.
  explicit TgtEOFStream(TgtStreamPtr source);

  int GetChar() override { return FStream->GetChar(); }
  int LookChar() override { return -1; }
  std::size_t Read(std::uint8_t* buffer, std::size_t count) override {
    return FStream->Read(buffer, count);
  }
  std::int64_t GetPosition() override { return FStream->GetPosition(); }
  TgtBaseStream* GetBaseStream() override { return FStream->GetBaseStream(); }
  TgtStream* GetUndecodedStream() override { return FStream->GetUndecodedStream(); }
  std::int64_t GetSize() override { return 0; }
  void Reset() override { FStream->Reset(); }
  void SetPosition(std::int64_t, TgtSeekOrigin = TgtSeekOrigin::soBeginning) override {}
  void Close() override { FStream->Close(); }
  TgtStreamType GetType() const override { return TgtStreamType::stEOF; }

  const TgtStreamPtr& GetSource() const { return FStream; }

 private:
  TgtStreamPtr FStream;
};

}  // namespace rotulix::pdf
