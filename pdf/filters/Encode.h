#pragma once

#include <cstddef>
#include <cstdint>

namespace rotulix::pdf {

class TgtStream;

// The encoding side of a filter stream. Both operations return the number of
// bytes produced; the base produces nothing.
class TgtEncode {
 public:
  TgtEncode() = default;
  TgtEncode(const TgtEncode&) = delete;
  TgtEncode& operator=(const TgtEncode&) = delete;
  virtual ~TgtEncode() = default;

  // Encodes the whole content of the filter's source and writes the result to
  // outStream.
  virtual std::size_t Write(TgtStream& outStream, std::size_t count);
  // Encodes count bytes of buffer and writes the result to the filter's source.
  virtual std::size_t Write(const std::uint8_t* buffer, std::size_t count);
};

}  // namespace rotulix::pdf
