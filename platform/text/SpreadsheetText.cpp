/*
 * Decodes the bytes of a spreadsheet text to UTF-8 and reports which encoding was used. A named
 * encoding is decoded as asked; otherwise byte order marks are tried, then the pattern of zero
 * bytes, then UTF-8 validity, with Windows-1252 as the last resort. What cannot be decoded becomes
 * a replacement character, so decoding goes on to the end.
 */
#include "platform/text/SpreadsheetText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "platform/text/Translation.h"
#include "platform/text/Utf8Sequence.h"

namespace rotulix::platform {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// Windows-1252's characters for 0x80..0x9F; 0 where it defines none.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte order of UTF-16 text without a mark, told by where the zero
// bytes of its ASCII characters fall; nothing when the zeros say nothing.
std::optional<TextEncoding> Utf16OrderByZeros(std::string_view bytes) {
  // An ASCII character has its zero in the second byte in UTF-16 LE, at an odd offset, and in the
  // first in BE. "A;B" in LE is 41 00 3B 00 42 00: three units, three odd zeros and no even ones,
  // so LE.
  std::size_t evenZeros = 0, oddZeros = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\0') continue;
    ++(i % 2 == 0 ? evenZeros : oddZeros);
  }
  // With fewer than two bytes there are no units, and the LE test below would pass on 0 >= 0, so
  // that case leaves early.
  const std::size_t units = bytes.size() / 2;
  // Mostly ASCII text has a zero in most units, always on the same side.
  if (units == 0) return std::nullopt;
  // At least a quarter as many zeros as units must fall on this side, with at most an eighth of
  // that number on the other.
  if (oddZeros * 4 >= units && evenZeros * 8 <= oddZeros) return TextEncoding::Utf16LE;
  if (evenZeros * 4 >= units && oddZeros * 8 <= evenZeros) return TextEncoding::Utf16BE;
  return std::nullopt;
}

std::string DecodeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8SequenceLength(bytes, at);
    if (length == 0) {
      out += kReplacementCharacter;
      ++at;
    } else {
      out.append(bytes.substr(at, length));
      at += length;
    }
  }
  return out;
}

// Detection sets refuseUtf8Sequences: the bytes C3 A9 then give one replacement character, being
// "é" in UTF-8, while an explicit choice of Windows-1252 reads them as "Ã©".
std::string DecodeWindows1252(std::string_view bytes, bool refuseUtf8Sequences) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      continue;
    }
    if (refuseUtf8Sequences) {
      if (const std::size_t length = Utf8SequenceLength(bytes, at); length > 1) {
        out += kReplacementCharacter;
        at += length - 1;
        continue;
      }
    }
    // From 0xA0 up the byte is the code point itself; below that the table decides: 0x80 gives
    // U+20AC, while 0x81 gives 0 and so a replacement character.
    const char32_t c = byte >= 0xA0 ? byte : kWindows1252High[byte - 0x80];
    if (c == 0) {
      out += kReplacementCharacter;
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string DecodeUtf16(std::string_view bytes, bool littleEndian) {
  const auto unitAt = [&](std::size_t i) -> char16_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(littleEndian ? (second << 8) | first : (first << 8) | second);
  };
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  for (; at + 1 < bytes.size(); at += 2) {
    const char16_t unit = unitAt(at);
    if (unit < 0xD800 || unit > 0xDFFF) {
      AppendUtf8(out, unit);
      continue;
    }
    const bool high = unit <= 0xDBFF;
    // Zero stands for no complete unit following; it lies outside the low surrogate range, so a
    // high surrogate at the end counts as unpaired.
    const char16_t next = at + 3 < bytes.size() ? unitAt(at + 2) : 0;
    if (high && next >= 0xDC00 && next <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200, that is U+1F600.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
      at += 2;
    } else {
      // An unpaired surrogate uses up just its own two bytes; the next unit is read afresh.
      out += kReplacementCharacter;
    }
  }
  if (at < bytes.size()) out += kReplacementCharacter;  // half a unit at the end
  return out;
}

DecodedText AsUtf16(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LEMark)) {
    return {DecodeUtf16(bytes.substr(2), true), TextEncoding::Utf16LE};
  }
  if (bytes.starts_with(kUtf16BEMark)) {
    return {DecodeUtf16(bytes.substr(2), false), TextEncoding::Utf16BE};
  }
  // Without a mark or telling zeros, as in text with hardly any ASCII, little-endian is assumed.
  const TextEncoding order = Utf16OrderByZeros(bytes).value_or(TextEncoding::Utf16LE);
  return {DecodeUtf16(bytes, order == TextEncoding::Utf16LE), order};
}

std::string_view WithoutUtf8Mark(std::string_view bytes) {
  return bytes.starts_with(kUtf8Mark) ? bytes.substr(kUtf8Mark.size()) : bytes;
}

}  // namespace

std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "utf-8" || lower == "utf8") return EncodingChoice::Utf8;
  // The Latin-1 names are read as Windows-1252, which differs from ISO-8859-1 in 0x80 to 0x9F.
  if (lower == "windows-1252" || lower == "cp1252" || lower == "latin1" || lower == "iso-8859-1") {
    return EncodingChoice::Windows1252;
  }
  if (lower == "utf-16" || lower == "utf16") return EncodingChoice::Utf16;
  return std::nullopt;
}

// No option means detection, whereas an unknown name throws rather than falling back to it.
EncodingChoice EncodingChoiceOption(const std::optional<std::string>& value) {
  if (!value) return EncodingChoice::Detect;
  const auto choice = ParseEncodingChoice(*value);
  if (!choice) throw std::invalid_argument("--encoding must be utf-8, windows-1252 or utf-16");
  return *choice;
}

const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Windows1252:
      return "Windows-1252";
    case TextEncoding::Utf16LE:
      return "UTF-16 LE";
    case TextEncoding::Utf16BE:
      return "UTF-16 BE";
  }
  return "?";
}

const char* UnreadableTextMessage(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return _("text that is not UTF-8");
    case TextEncoding::Windows1252:
      return _("text that is not Windows-1252 (does the file mix encodings?)");
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      break;
  }
  return _("text that is not UTF-16");
}

DecodedText DecodeSpreadsheetText(std::string_view bytes, EncodingChoice choice) {
  switch (choice) {
    case EncodingChoice::Utf8:
      return {DecodeUtf8(WithoutUtf8Mark(bytes)), TextEncoding::Utf8};
    case EncodingChoice::Windows1252:
      return {DecodeWindows1252(bytes, false), TextEncoding::Windows1252};
    case EncodingChoice::Utf16:
      return AsUtf16(bytes);
    case EncodingChoice::Detect:
      break;
  }
  if (bytes.starts_with(kUtf8Mark)) return {DecodeUtf8(WithoutUtf8Mark(bytes)), TextEncoding::Utf8};
  // The zeros are examined before UTF-8 validity because a zero byte is valid UTF-8: ASCII text in
  // UTF-16 without a mark would otherwise pass as UTF-8 with zeros between its letters.
  if (bytes.starts_with(kUtf16LEMark) || bytes.starts_with(kUtf16BEMark) ||
      Utf16OrderByZeros(bytes)) {
    return AsUtf16(bytes);
  }
  if (IsValidUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8};
  return {DecodeWindows1252(bytes, true), TextEncoding::Windows1252};
}

}  // namespace rotulix::platform
