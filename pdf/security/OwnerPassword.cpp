#include "pdf/security/OwnerPassword.h"

#include <openssl/rand.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "pdf/core/EncryptionSettings.h"

namespace rotulix::pdf {

namespace {

// Uniform in [0, 2147483647): 31 random bits, redrawn on the one value out of
// range.
std::uint32_t RandomBelowMaxInt() {
  for (;;) {
    unsigned char bytes[4];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
      throw std::runtime_error("No random numbers available");
    }
    const std::uint32_t value = (static_cast<std::uint32_t>(bytes[0]) << 24 |
                                 static_cast<std::uint32_t>(bytes[1]) << 16 |
                                 static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3]) &
                                0x7FFFFFFFu;
    // Redrawing instead of taking a remainder keeps each value equally likely. Bytes 80 00 00 05
    // lose their top bit and give 5; FF FF FF FF becomes the excluded value and is drawn again.
    if (value != 0x7FFFFFFFu) return value;
  }
}

}  // namespace

std::string GenerateOwnerPassword() { return GenerateOwnerPassword(std::time(nullptr)); }

std::string GenerateOwnerPassword(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  // tm counts years from 1900 and months from 0, so tm_year 100 and tm_mon 2 print as "200003".
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return OwnerPasswordWord() + stamp + std::to_string(RandomBelowMaxInt());
}

}  // namespace rotulix::pdf
