#pragma once

#include "pdf/bytes/Stream.h"

namespace rotulix::pdf {

// Delivers the bytes of another stream from where that stream stands, at
// most FLength of them when limited. Objects inside an object stream are
// read this way. Repositioning and writing are not supported.
class TgtEmbededStream : public TgtStream {
 public:
  using TgtStream::Read;
  using TgtStream::Write;

  TgtEmbededStream(TgtStreamPtr source, std::int64_t length, bool limited)
      : FSource(std::move(source)), FLength(length), FLimited(limited) {}

  int LookChar() override;
  int GetChar() override;
  std::int64_t GetPosition() override { return FRead; }
  TgtBaseStream* GetBaseStream() override { return FSource->GetBaseStream(); }
  TgtStream* GetUndecodedStream() override { return FSource->GetUndecodedStream(); }
  std::int64_t GetSize() override { return FLimited ? FLength : FSource->GetSize(); }
  std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
  TgtStreamType GetType() const override { return TgtStreamType::stEmbeded; }

 private:
  bool AtLimit() const { return FLimited && FRead >= FLength; }

  TgtStreamPtr FSource;
  std::int64_t FLength;
  bool FLimited;
  std::int64_t FRead = 0;
};

}  // namespace rotulix::pdf
