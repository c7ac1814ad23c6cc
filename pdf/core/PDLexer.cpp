/*
 * Cuts a byte stream into tokens with one byte of lookahead: GetObject skips blanks and comments,
 * then the first byte picks the reader that collects the rest. Fill brings the next block whenever
 * the buffer runs out, so a token may cross block borders. Positions stay right only while the
 * stream stands at the end of the buffered block, FBufOrigin + FBufLen; SetPosition and
 * ResetStream therefore empty the buffer when they move the stream. Until the end of input each
 * token uses up at least one byte, so a caller's loop moves on even through damaged data.
 */
#include "pdf/core/PDLexer.h"

#include <charconv>
#include <limits>

#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDString.h"
#include "pdf/core/PDTokens.h"

namespace rotulix::pdf {

namespace {

// Block sizes double with each fill: 4, 8, 16, 32, then 64 KiB from there on.
constexpr std::size_t kFirstFill = 4 * 1024;
constexpr std::size_t kMaxFill = 64 * 1024;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

bool IsOctal(int c) { return c >= '0' && c <= '7'; }

}  // namespace

bool IsPdfWhitespace(int c) {
  return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

bool IsPdfDelimiter(int c) {
  switch (c) {
    case '%': case '(': case ')': case '/': case '<': case '>':
    case '[': case ']': case '{': case '}':
      return true;
    default:
      return false;
  }
}

TgtPDLexer::TgtPDLexer(TgtStreamPtr stream) : FStream(std::move(stream)), FNextFill(kFirstFill) {
  FBufOrigin = FStream ? FStream->GetPosition() : 0;
}

bool TgtPDLexer::Fill() {
  if (!FStream) return false;
  // The old block is used up here, so its length moves the origin on. After a failed read FBufLen
  // is 0, and further calls leave the position at the end of input.
  FBufOrigin += static_cast<std::int64_t>(FBufLen);
  FBufPos = 0;
  FBuf.resize(FNextFill);
  FBufLen = FStream->Read(FBuf.data(), FNextFill);
  FNextFill = std::min(FNextFill * 2, kMaxFill);
  return FBufLen > 0;
}

void TgtPDLexer::SetPosition(std::int64_t position) {
  // Stay inside the buffer when the target is already there.
  if (position >= FBufOrigin && position <= FBufOrigin + static_cast<std::int64_t>(FBufLen)) {
    // A target exactly at the buffer's end also lands here: the next read then calls Fill, and the
    // stream already stands at that byte.
    FBufPos = static_cast<std::size_t>(position - FBufOrigin);
    return;
  }
  if (FStream) FStream->SetPosition(position);
  FBufOrigin = position;
  FBufPos = FBufLen = 0;
}

void TgtPDLexer::ResetStream() {
  if (!FStream) return;
  FStream->Reset();
  FBufOrigin = FStream->GetPosition();
  FBufPos = FBufLen = 0;
}

void TgtPDLexer::SkiptoNextLine() {
  for (int c = GetChar(); c >= 0; c = GetChar()) {
    if (c == '\n') return;
    if (c == '\r') {
      if (LookChar() == '\n') SkipChar();
      return;
    }
  }
}

void TgtPDLexer::SkipWhitespaceAndComments() {
  for (;;) {
    const int c = LookChar();
    if (c < 0) return;
    if (IsPdfWhitespace(c)) {
      SkipChar();
    } else if (c == '%') {
      // A comment runs up to and including the next CR or LF.
      for (int d = GetChar(); d >= 0 && d != '\r' && d != '\n';) d = GetChar();
    } else {
      return;
    }
  }
}

std::unique_ptr<TgtPDBaseObject> TgtPDLexer::GetObject() {
  SkipWhitespaceAndComments();
  const int c = GetChar();
  if (c < 0) return std::make_unique<TgtPDEOF>();
  // Taken after the first byte, so the token starts at FOffset - 1. At the end of input the offset
  // of the token before is kept.
  FOffset = GetPosition();
  switch (c) {
    case '(':
      return ReadLiteralString();
    case '/':
      return ReadName();
    case '<':
      if (LookChar() == '<') {
        SkipChar();
        return std::make_unique<TgtPDCommand>("<<");
      }
      return ReadHexString();
    case '>':
      if (LookChar() == '>') {
        SkipChar();
        return std::make_unique<TgtPDCommand>(">>");
      }
      return std::make_unique<TgtPDError>();
    case '[':
      return std::make_unique<TgtPDCommand>("[");
    case ']':
      return std::make_unique<TgtPDCommand>("]");
    case '{':
    case '}':
      return std::make_unique<TgtPDError>();
    default:
      if (c == '-' || c == '.' || IsDigit(c)) return ReadNumber(c);
      return ReadKeyword(c);
  }
}

// Reads a number whose first byte, a digit, "-" or ".", is already taken. Without a point it gives
// an integer if the value fits 64 signed bits; otherwise the result is a real.
std::unique_ptr<TgtPDBaseObject> TgtPDLexer::ReadNumber(int first) {
  bool negative = false;
  bool isReal = false;
  // The digits are kept exactly while they fit 64 bits; the double copy
  // serves numbers beyond that, which become reals rather than wrapping
  // round to some other, small number.
  std::uint64_t integerPart = 0;
  std::string digits;
  bool overflow = false;
  auto addDigit = [&](int c) {
    const auto digit = static_cast<unsigned>(c - '0');
    // The cap bounds memory on an endless run of digits; the largest double has 309 digits, so 400
    // without leading zeros are already out of range.
    if (digits.size() < 400) digits.push_back(static_cast<char>(c));
    if (overflow) return;
    // Tested before multiplying, as unsigned arithmetic would wrap unnoticed. After
    // 1844674407370955161 a digit 5 still fits, giving the 64-bit maximum, while a 6 sets
    // overflow.
    if (integerPart > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
      overflow = true;
    } else {
      integerPart = integerPart * 10 + digit;
    }
  };
  if (first == '-') {
    negative = true;
    const int next = LookChar();
    // A "-" without a number reads as 0 and the next byte stays unread, so "--5" gives 0 and then
    // -5.
    if (!IsDigit(next) && next != '.') return std::make_unique<TgtPDInteger>(0);
  } else if (first == '.') {
    isReal = true;
  } else {
    addDigit(first);
  }
  if (!isReal) {
    while (IsDigit(LookChar())) addDigit(GetChar());
    if (LookChar() == '.') {
      SkipChar();
      isReal = true;
    }
  }
  // The nearest double to the whole digits, for numbers beyond 64 bits.
  auto approximate = [&] {
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // On a range error from_chars leaves value at 0, so the largest double is returned in its
    // place.
    return result.ec == std::errc::result_out_of_range ? std::numeric_limits<double>::max() : value;
  };
  if (!isReal) {
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
    if (!overflow && integerPart <= kMaxPositive) {
      const auto value = static_cast<std::int64_t>(integerPart);
      return std::make_unique<TgtPDInteger>(negative ? -value : value);
    }
    // The lowest 64-bit value has a magnitude one above the highest, so it cannot be made by
    // negating a positive value.
    if (!overflow && negative && integerPart == kMaxPositive + 1) {
      return std::make_unique<TgtPDInteger>(std::numeric_limits<std::int64_t>::min());
    }
    return std::make_unique<TgtPDReal>(negative ? -approximate() : approximate());
  }
  // Fraction digits; a "-" among them is skipped (seen in the wild as
  // "1.-5", read as 1.5). Digits beyond double precision are dropped.
  std::uint64_t fraction = 0;
  // "12.34" gathers fraction 34 and scale 100, giving 12 + 34 / 100. The limit lets in 18 digits,
  // which fit the 64-bit fraction. A second point ends the number: "1.2.3" reads as 1.2 and then
  // .3.
  double scale = 1.0;
  for (;;) {
    const int c = LookChar();
    if (c == '-') {
      SkipChar();
    } else if (IsDigit(c)) {
      SkipChar();
      if (scale < 1e18) {
        fraction = fraction * 10 + static_cast<unsigned>(c - '0');
        scale *= 10.0;
      }
    } else {
      break;
    }
  }
  const double whole = overflow ? approximate() : static_cast<double>(integerPart);
  const double value = whole + static_cast<double>(fraction) / scale;
  return std::make_unique<TgtPDReal>(negative ? -value : value);
}

void TgtPDLexer::CollectRegular(std::string& out) {
  for (;;) {
    // Scan the buffer directly: names and keywords are the bulk of content.
    std::size_t i = FBufPos;
    while (i < FBufLen && IsPdfRegular(FBuf[i])) ++i;
    out.append(reinterpret_cast<const char*>(FBuf.data()) + FBufPos, i - FBufPos);
    FBufPos = i;
    // Stopping short of the buffer's end means a delimiter or whitespace was met, and it stays
    // unread. At the very end the text may go on in the next block.
    if (i < FBufLen || !Fill()) return;
  }
}

std::unique_ptr<TgtPDBaseObject> TgtPDLexer::ReadName() {
  std::string text;
  CollectRegular(text);
  // A slash with no regular byte after it gives an empty name. Escapes are still in the text here
  // and are decoded by the constructor.
  return std::make_unique<TgtPDName>(text);
}

std::unique_ptr<TgtPDBaseObject> TgtPDLexer::ReadKeyword(int first) {
  std::string text(1, static_cast<char>(first));
  CollectRegular(text);
  // The whole word is compared, so "trueX" becomes a command.
  if (text == "true") return std::make_unique<TgtPDBoolean>(true);
  if (text == "false") return std::make_unique<TgtPDBoolean>(false);
  if (text == "null") return std::make_unique<TgtPDNull>();
  return std::make_unique<TgtPDCommand>(std::move(text));
}

// Starts after the opening bracket, hence depth 1. Balanced inner brackets belong to the value, so
// "(a(b)c)" gives a(b)c; escaped ones are not counted. Input that ends early gives what was read
// so far.
std::unique_ptr<TgtPDBaseObject> TgtPDLexer::ReadLiteralString() {
  std::string value;
  int depth = 1;
  for (int c = GetChar(); c >= 0; c = GetChar()) {
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) break;
    } else if (c == '\\') {
      c = GetChar();
      if (c < 0) break;
      switch (c) {
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case 'b': c = '\b'; break;
        case 'f': c = '\f'; break;
        case '\n':
          continue;  // line continuation
        case '\r':
          if (LookChar() == '\n') SkipChar();
          continue;
        default:
          if (IsOctal(c)) {
            int code = c - '0';
            // Takes up to three octal digits in all: \053 gives 43, a plus sign. The mask keeps
            // one byte, so \400, which is 256, becomes 0.
            for (int k = 0; k < 2 && IsOctal(LookChar()); ++k) code = code * 8 + (GetChar() - '0');
            c = code & 0xFF;
          }
      }
    }
    value.push_back(static_cast<char>(c));
  }
  return std::make_unique<TgtPDString>(std::move(value), false);
}

// Keeps the digits as text, without pairing or checking them; only whitespace is left out. The end
// of input closes the string just as ">" does.
std::unique_ptr<TgtPDBaseObject> TgtPDLexer::ReadHexString() {
  std::string value;
  for (int c = GetChar(); c >= 0 && c != '>'; c = GetChar()) {
    if (!IsPdfWhitespace(c)) value.push_back(static_cast<char>(c));
  }
  return std::make_unique<TgtPDString>(std::move(value), true);
}

}  // namespace rotulix::pdf
