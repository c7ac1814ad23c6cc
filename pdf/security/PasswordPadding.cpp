#include "pdf/security/PasswordPadding.h"

namespace rotulix::pdf {

namespace {

constexpr unsigned char kPadding[32] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
    0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
    0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

}  // namespace

std::string_view PasswordPadding() {
  return {reinterpret_cast<const char*>(kPadding), sizeof kPadding};
}

std::string PadPassword(std::string_view password) {
  const std::string_view padding = PasswordPadding();
  std::string out(password.substr(0, 32));
  out.append(padding.substr(0, 32 - out.size()));
  return out;
}

// Looking for the first occurrence of the padding's first two bytes would cut
// a password that itself contains them; the padded form is only ambiguous in
// the tail, so take the shortest password that pads back to the same bytes.
std::string UnpadPassword(std::string_view padded) {
  const std::string full = padded.size() == 32 ? std::string(padded) : PadPassword(padded);
  const std::string_view padding = PasswordPadding();
  for (std::size_t length = 0; length < 32; ++length) {
    if (std::string_view(full).substr(length) == padding.substr(0, 32 - length)) {
      return full.substr(0, length);
    }
  }
  return full;
}

}  // namespace rotulix::pdf
