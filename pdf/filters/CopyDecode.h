#pragma once

#include "pdf/bytes/Stream.h"
#include "pdf/filters/Decode.h"

namespace rotulix::pdf {

// A decoder that hands the source's bytes on unchanged, in blocks.
class TgtCopyDecode : public TgtDecode {
 public:
  // Raises ExInvalidStream when source is missing.
  explicit TgtCopyDecode(TgtStreamPtr source);

  void Reset() override { FSource->Reset(); }
  std::size_t Decode(std::uint8_t* out, std::size_t count) override {
    return FSource->Read(out, count);
  }

 private:
  TgtStreamPtr FSource;
};

}  // namespace rotulix::pdf
