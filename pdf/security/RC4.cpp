/*
 * Implements RC4: the constructor shuffles a 256-byte state by the key, and Process draws key
 * stream bytes from it and XORs them into the data. The two indexes survive between calls, so one
 * object continues its stream, while the RC4 function starts a new one per message.
 */
#include "pdf/security/RC4.h"

#include <utility>

#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

TgtRC4::TgtRC4(std::string_view key) {
  if (key.empty() || key.size() > 256) throw ExInvalidKeyLen();
  for (int i = 0; i < 256; ++i) FState[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    // Short keys repeat: with 5 bytes, step 7 uses key[2]. The sum wraps modulo 256.
    j = static_cast<std::uint8_t>(j + FState[i] + static_cast<std::uint8_t>(key[i % key.size()]));
    std::swap(FState[i], FState[j]);
  }
}

// The key schedule is secret material; clear it when the cipher goes away.
TgtRC4::~TgtRC4() {
  // Writes through a volatile pointer cannot be dropped as dead stores.
  volatile std::uint8_t* p = FState.data();
  for (std::size_t i = 0; i < FState.size(); ++i) p[i] = 0;
}

void TgtRC4::Process(std::uint8_t* data, std::size_t count) {
  std::uint8_t i = FI;
  std::uint8_t j = FJ;
  for (std::size_t n = 0; n < count; ++n) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + FState[i]);
    std::swap(FState[i], FState[j]);
    data[n] ^= FState[static_cast<std::uint8_t>(FState[i] + FState[j])];
  }
  FI = i;
  FJ = j;
}

std::string RC4(std::string_view key, std::string_view data) {
  TgtRC4 cipher(key);
  std::string out(data);
  cipher.Process(reinterpret_cast<std::uint8_t*>(out.data()), out.size());
  return out;
}

}  // namespace rotulix::pdf
