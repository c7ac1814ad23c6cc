/*
 * Converts text between UTF-8, UTF-16, UTF-32 and Windows-1252. UTF-8 input is read through
 * NextCodePoint, which moves on at least one byte each time, so the loops end on malformed text
 * too. Bad input turns into a substitute character instead of an error, and the two writers of
 * UTF-8 replace lone surrogates before they call AppendUtf8.
 */
#include "pdf/core/TextCodec.h"

#include "platform/text/Utf8Sequence.h"

namespace rotulix::pdf {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; a byte that starts no
// well-formed sequence reads as kReplacement and advances one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const platform::Utf8CodePoint point = platform::DecodeUtf8At(text, i);
  i += point.Length == 0 ? 1 : point.Length;
  return point.Length == 0 ? kReplacement : point.Value;
}

// Unicode values of Windows-1252 codes 0x80..0x9F (the rest equal their code).
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char UnicodeToWindows1252(char32_t cp) {
  // Code points 0x80 to 0x9F are left to the table: U+0081 is listed and keeps its value, while
  // U+0080 is not and becomes "?".
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    // The index gives the code: U+2122 stands at index 25, so it becomes 0x99.
    if (kWindows1252High[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

char16_t Windows1252ToUnicode(unsigned char code) {
  return (code >= 0x80 && code <= 0x9F) ? kWindows1252High[code - 0x80] : char16_t(code);
}

std::u16string Windows1252ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char c : text) out.push_back(Windows1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();)
    out.push_back(UnicodeToWindows1252(NextCodePoint(utf8, i)));
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for the whole result, since no UTF-8 sequence gives more UTF-16 units than it has
  // bytes.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here; its upper ten bits 0x3D give 0xD83D and its lower ten bits
      // 0x200 give 0xDE00.
      const char32_t v = cp - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    // A high surrogate counts only with a low one right after it. Otherwise it alone is replaced,
    // and the next unit is read on its own.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    platform::AppendUtf8(out, cp);
  }
  return out;
}

std::u32string Utf8ToUtf32(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out.push_back(NextCodePoint(utf8, i));
  return out;
}

std::string Utf32ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    platform::AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace rotulix::pdf
