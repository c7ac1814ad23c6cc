/*
 * Rewrites text so that a terminal shows it instead of obeying it. Both public functions run the
 * loop in Escape and differ in whether one character is taken as the message's own line break. At
 * each position the loop measures the UTF-8 sequence, then copies it whole, escapes it, or writes
 * a byte that starts none as hex.
 */
#include "platform/text/TerminalText.h"

#include <optional>

#include "platform/text/Utf8Sequence.h"

namespace rotulix::platform {
namespace {

void AppendHexEscape(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

// Whether the well-formed sequence of size bytes at text[at] is a
// character that changes the layout of what follows it rather than
// showing: a control, a line or paragraph separator, a bidirectional mark.
bool ActsInsteadOfShowing(std::string_view text, std::size_t at, std::size_t size) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (size == 1) return byte(0) < 0x20 || byte(0) == 0x7F;
  // A C2 lead with a second byte up to 9F is a C1 control; C2 A0, the no-break space, lies past
  // that range and is kept.
  if (size == 2) return byte(0) == 0xC2 && byte(1) <= 0x9F;  // U+0080..U+009F
  if (size != 3 || byte(0) != 0xE2) return false;
  if (byte(1) == 0x80) {
    return byte(2) == 0x8E || byte(2) == 0x8F ||  // U+200E, U+200F
           (byte(2) >= 0xA8 && byte(2) <= 0xAE);  // U+2028..U+202E
  }
  return byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9;  // U+2066..U+2069
}

void AppendEscaped(std::string& out, std::string_view text, std::size_t at, std::size_t size) {
  const char c = text[at];
  if (c == '\\') {
    out += "\\\\";
  } else if (c == '\t') {
    out += "\\t";
  } else if (c == '\n') {
    out += "\\n";
  } else if (c == '\r') {
    out += "\\r";
  } else {
    // Every byte gets an escape of its own, so U+0085 gives \xc2\x85.
    for (std::size_t i = 0; i < size; ++i)
      AppendHexEscape(out, static_cast<unsigned char>(text[at + i]));
  }
}

std::string Escape(std::string_view text, std::optional<char> lineBreak) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // Tested before the escaping rule, which would turn a '\r' or '\n' break into an escape: with
    // '\r' as the break, "a\rb" gives two lines.
    if (lineBreak && text[at] == *lineBreak) {
      out += '\n';
      ++at;
      continue;
    }
    const std::size_t size = Utf8SequenceLength(text, at);
    if (size == 0) {
      AppendHexEscape(out, static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    // A backslash left single would make the plain text \x1b read the same as an escaped ESC byte.
    if (text[at] == '\\' || ActsInsteadOfShowing(text, at, size)) {
      AppendEscaped(out, text, at, size);
    } else {
      out.append(text.substr(at, size));
    }
    at += size;
  }
  return out;
}

}  // namespace

std::string EscapeForTerminal(std::string_view text) {
  return Escape(text, std::nullopt);
}

std::string EscapeLinesForTerminal(std::string_view text, char lineBreak) {
  return Escape(text, lineBreak);
}

}  // namespace rotulix::platform
