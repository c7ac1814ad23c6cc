#include "pdf/core/PDName.h"

#include "pdf/bytes/HexDigits.h"

namespace rotulix::pdf {

namespace {

bool NeedsEscape(unsigned char c) {
  switch (c) {
    case 7: case 9: case 10: case 12: case 13: case 32:
    case '#': case '%': case '(': case ')': case '/':
    case '<': case '>': case '[': case ']': case '{': case '}':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string DecodeName(std::string_view text) {
  if (text.find('#') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '#') {
      out.push_back(text[i]);
      continue;
    }
    // A "#" too close to the end to carry two digits is dropped and ends
    // decoding (/AB# reads as AB).
    if (i + 2 >= text.size()) break;
    const int high = HexDigitValue(text[i + 1]);
    const int low = HexDigitValue(text[i + 2]);
    // "#" and two non-digits are dropped together (/A#G1B reads as AB).
    if (high >= 0 && low >= 0) out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

std::string EncodeName(std::string_view value) {
  // A value of nothing but spaces and control bytes is written as it is.
  bool onlyBlank = true;
  for (unsigned char c : value) {
    if (c > 32) {
      onlyBlank = false;
      break;
    }
  }
  if (onlyBlank) return std::string(value);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    if (NeedsEscape(c)) {
      out.push_back('#');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

bool TgtPDName::IsName(std::string_view name) const { return DecodeName(name) == FValue; }

std::unique_ptr<TgtPDBaseObject> TgtPDName::Clone() const {
  auto copy = std::make_unique<TgtPDName>(std::string_view(), FObjNumber, FGenNumber);
  copy->FValue = FValue;
  CopyFlagsTo(*copy, true, false);
  return copy;
}

void TgtPDName::Assign(const TgtPDBaseObject& source) {
  TgtPDBaseObject::Assign(source);
  if (const auto* other = As<TgtPDName>(&source)) FValue = other->FValue;
}

void TgtPDName::WriteDirect(std::string& out, TgtPDSaveContext*) const {
  out.push_back('/');
  out += EncodeName(FValue);
}

}  // namespace rotulix::pdf
