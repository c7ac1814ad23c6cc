/*
 * Converts strings between the form they are held in, the bytes they stand for and the text
 * written to a file. A value is held either as plain bytes or as hex digits, and FIsHex tells
 * which; GetBytes hides the difference. FromText and GetHexToString are counterparts for text: one
 * stores UTF-16 behind a byte order mark, the other turns it back into UTF-8.
 */
#include "pdf/core/PDString.h"

#include <algorithm>

#include "pdf/bytes/HexDigits.h"
#include "pdf/core/TextCodec.h"

namespace rotulix::pdf {

namespace {

// Stricter than HexToBytes, which skips other characters: white space fails here too, while empty
// text passes.
bool IsValidHex(std::string_view text) {
  for (char c : text) {
    if (HexDigitValue(c) < 0) return false;
  }
  return true;
}

bool StartsWithByteOrderMark(std::string_view hex) {
  return hex.size() >= 4 && (hex[0] == 'F' || hex[0] == 'f') && (hex[1] == 'E' || hex[1] == 'e') &&
         (hex[2] == 'F' || hex[2] == 'f') && (hex[3] == 'F' || hex[3] == 'f');
}

}  // namespace

std::string EscapeLiteralString(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 8);
  for (char c : value) {
    switch (c) {
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      // A bare carriage return in a literal string is read back as a line feed, so it must be
      // escaped to survive.
      case '\r':
        out += "\\r";
        break;
      case '(':
        out += "\\(";
        break;
      case ')':
        out += "\\)";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string HexToBytes(std::string_view hex) {
  // What is neither a hex digit nor white space is skipped, as other
  // readers skip it: read as a digit it would shift every byte after it.
  std::string out;
  out.reserve(hex.size() / 2 + 1);
  int high = -1;
  for (const char c : hex) {
    const int digit = HexDigitValue(c);
    if (digit < 0) continue;
    if (high < 0) {
      high = digit;
    } else {
      out.push_back(static_cast<char>(high * 16 + digit));
      high = -1;
    }
  }
  // An odd last digit counts as if a 0 followed it: "414" gives the bytes 41 and 40.
  if (high >= 0) out.push_back(static_cast<char>(high * 16));
  return out;
}

std::string BytesToHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type matters: a negative char would index before the start of kHex.
  for (unsigned char c : bytes) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

std::unique_ptr<TgtPDString> TgtPDString::FromText(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  std::string bytes;
  bytes.reserve(units.size() * 2);
  // High byte first, as the mark FEFF announces: "A" ends up as FEFF0041.
  for (char16_t unit : units) {
    bytes.push_back(static_cast<char>(unit >> 8));
    bytes.push_back(static_cast<char>(unit & 0xFF));
  }
  return std::make_unique<TgtPDString>("FEFF" + BytesToHex(bytes), true);
}

bool TgtPDString::HoldsNonHexCharacters() const {
  return FIsHex && !IsValidHex(FValue);
}

std::string TgtPDString::GetBytes() const {
  return FIsHex ? HexToBytes(FValue) : FValue;
}

std::string TgtPDString::GetHexToString() const {
  // Plain strings and damaged hex come back exactly as held, without decoding.
  if (!FIsHex || !IsValidHex(FValue)) return FValue;
  const std::string bytes = HexToBytes(FValue);
  if (!StartsWithByteOrderMark(FValue)) return bytes;
  std::u16string units;
  // Starts behind the two mark bytes; an unpaired last byte is dropped. FEFF0041 yields the single
  // unit 0041, so "A".
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                          static_cast<unsigned char>(bytes[i + 1])));
  }
  return Utf16ToUtf8(units);
}

void TgtPDString::SetHexToString(std::string_view bytes) {
  // Keeps the current form and adds no byte order mark; FromText is what adds one.
  FValue = FIsHex ? BytesToHex(bytes) : std::string(bytes);
}

std::unique_ptr<TgtPDBaseObject> TgtPDString::Clone() const {
  auto copy = std::make_unique<TgtPDString>(FValue, FIsHex, FObjNumber, FGenNumber);
  CopyFlagsTo(*copy, true, true);
  return copy;
}

void TgtPDString::Assign(const TgtPDBaseObject& source) {
  TgtPDBaseObject::Assign(source);
  if (const auto* other = As<TgtPDString>(&source)) {
    FValue = other->FValue;
    FIsHex = other->FIsHex;
  }
}

void TgtPDString::WriteDirect(std::string& out, TgtPDSaveContext* xref) const {
  if (xref && xref->IsEncrypting()) {
    // Encrypted bytes can be anything; hex keeps them readable and safe.
    out.push_back('<');
    // The bytes are encrypted, not the hex digits that may represent them.
    out += BytesToHex(xref->EncryptString(GetBytes()));
    out.push_back('>');
    return;
  }
  if (FIsHex) {
    // Hex text as read may hold bytes that are not hex digits (a damaged
    // file): written again from the bytes it stands for, so that what is
    // written is valid.
    out.push_back('<');
    // Valid digits keep their case and count as read; "4G1" is rewritten as "41".
    out += IsValidHex(FValue) ? FValue : BytesToHex(GetBytes());
    out.push_back('>');
    return;
  }
  out.push_back('(');
  out += EscapeLiteralString(FValue);
  out.push_back(')');
}

}  // namespace rotulix::pdf
