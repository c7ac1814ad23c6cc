#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rotulix::pdf {

// The RC4 stream cipher (the same operation encrypts and decrypts). Kept as
// own code because OpenSSL 3's default provider no longer offers it.
class TgtRC4 {
 public:
  // Raises ExInvalidKeyLen when the key is not 1 to 256 bytes long.
  explicit TgtRC4(std::string_view key);
  ~TgtRC4();
  TgtRC4(const TgtRC4&) = delete;
  TgtRC4& operator=(const TgtRC4&) = delete;

  // XORs count bytes with the next bytes of the key stream, in place.
  void Process(std::uint8_t* data, std::size_t count);

 private:
  std::array<std::uint8_t, 256> FState{};
  std::uint8_t FI = 0;
  std::uint8_t FJ = 0;
};

// One whole message through a fresh key stream.
std::string RC4(std::string_view key, std::string_view data);

}  // namespace rotulix::pdf
