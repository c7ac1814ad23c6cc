#pragma once

#include <stdexcept>
#include <string>

namespace rotulix::platform {

// A picture that cannot be read: not a BMP or JPEG file, damaged, of a kind
// not supported, or larger than the limits allow. The message says which.
class EImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rotulix::platform
