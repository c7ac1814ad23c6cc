#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/bytes/Stream.h"
#include "pdf/filters/Encode.h"

namespace rotulix::pdf {

// The writer's compressor: zlib format, deflate level 1, 15 window bits,
// memory level 8, default strategy, output through a 64 KB buffer. No
// predictor. A compressor failure raises ExCompressionError with zlib's
// message.

// Compresses data in memory.
std::string FlateEncode(std::string_view data);
// Compresses everything input still delivers and writes it to output;
// returns the number of compressed bytes written.
std::size_t FlateEncode(TgtStream& input, TgtStream& output);

// The encoding side of a Flate filter stream.
class TgtFlateEncode : public TgtEncode {
 public:
  // Raises ExInvalidStream when source is missing.
  explicit TgtFlateEncode(TgtStreamPtr source);

  // Compresses the whole content of the source, from its start, and writes
  // it at outStream's current position. count is not used: the whole source
  // is compressed. Returns the compressed size.
  std::size_t Write(TgtStream& outStream, std::size_t count) override;
  // Compresses buffer and writes the result to the source. Returns the
  // compressed size.
  std::size_t Write(const std::uint8_t* buffer, std::size_t count) override;

 private:
  TgtStreamPtr FSource;
};

}  // namespace rotulix::pdf
