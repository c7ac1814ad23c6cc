/*
 * Turns numbers into text that PDF syntax accepts. FormatReal lets std::to_chars choose the digits
 * and sends the result through ExpandExponent only when it carries an exponent. The other
 * functions use the std::to_chars output almost as it comes.
 */
#include "pdf/core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace rotulix::pdf {

namespace {

// Turns "d.ddde±x" (the general format's exponent form) into plain decimal
// text; PDF syntax has no exponents.
std::string ExpandExponent(std::string_view text) {
  // The sign is set aside so that only digits are counted when the point is placed.
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const auto e = text.find('e');
  // atoi accepts the sign that follows the e, as in e+20 or e-07.
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  std::string digits;
  int pointAt = 0;  // digits before the decimal point in the mantissa
  bool seenPoint = false;
  for (char c : text.substr(0, e)) {
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    digits.push_back(c);
    if (!seenPoint) ++pointAt;
  }
  // Moving the point by the exponent gives its place among the digits. For 1.5e-07 the digits are
  // 15 and pointAt is 1 - 7 = -6, so six zeros go after "0." and the result is 0.00000015. For
  // 1.5e+20 pointAt is 21, so 19 zeros follow the 15.
  pointAt += exponent;
  std::string out;
  if (pointAt <= 0) {
    out = "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
  } else if (static_cast<std::size_t>(pointAt) >= digits.size()) {
    out = digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
          digits.substr(static_cast<std::size_t>(pointAt));
  }
  // Trim trailing zeros of a fraction.
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  return negative ? "-" + out : out;
}

}  // namespace

std::string FormatReal(double value) {
  // PDF has no notation for infinity or NaN, so both are written as zero.
  if (!std::isfinite(value) || value == 0.0) return "0";
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::string out = text.find('e') == std::string_view::npos ? std::string(text)
                                                             : ExpandExponent(text);
  return out == "-0" ? "0" : out;
}

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // The largest doubles have 309 digits before the point, so the buffer runs out only when very
  // many decimals are asked for.
  if (result.ec != std::errc()) return "0";
  std::string out(buffer, result.ptr);
  // A value that rounds to zero must not come out as "-0.000".
  if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string FormatInteger(std::int64_t value) {
  // The longest 64-bit value, signed or unsigned, takes 20 characters, so the conversion cannot
  // run out of room.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatUnsigned(std::uint64_t value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace rotulix::pdf
