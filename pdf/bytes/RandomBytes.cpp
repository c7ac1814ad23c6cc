/*
 * Fills a string from OpenSSL's generator; a zero count skips the call, and a failed call throws
 * instead of returning the buffer.
 */
#include "pdf/bytes/RandomBytes.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace rotulix::pdf {

std::string RandomBytes(std::size_t count) {
  std::string out(count, '\0');
  if (count > 0 &&
      RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
    throw std::runtime_error("No random numbers available");
  }
  return out;
}

}  // namespace rotulix::pdf
