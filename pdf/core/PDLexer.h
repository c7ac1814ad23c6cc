#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pdf/bytes/Stream.h"
#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

// Byte classes of PDF syntax.
bool IsPdfWhitespace(int c);
bool IsPdfDelimiter(int c);
inline bool IsPdfRegular(int c) { return c >= 0 && !IsPdfWhitespace(c) && !IsPdfDelimiter(c); }

// Turns a byte stream into PDF tokens, each delivered as an object:
// booleans, null, numbers, names, strings, commands (keywords and the
// structural tokens "[", "]", "<<", ">>"), errors for malformed input and an
// end-of-input marker. Never throws on malformed syntax.
//
// The lexer reads its stream in blocks into a buffer of its own; its
// positions are those of the stream as seen through the lexer, so callers
// position and read through the lexer (GetChar, SetPosition), not through
// the stream, while the lexer is in use.
class TgtPDLexer {
 public:
  explicit TgtPDLexer(TgtStreamPtr stream);

  // The next token; never nullptr (end of input gives TgtPDEOF).
  std::unique_ptr<TgtPDBaseObject> GetObject();

  int GetChar() {
    if (FBufPos < FBufLen || Fill()) return FBuf[FBufPos++];
    return -1;
  }
  int LookChar() {
    if (FBufPos < FBufLen || Fill()) return FBuf[FBufPos];
    return -1;
  }
  void SkipChar() { GetChar(); }
  // Skips up to and including the next end of line (CR, LF or CR LF).
  void SkiptoNextLine();
  std::int64_t GetPosition() const { return FBufOrigin + static_cast<std::int64_t>(FBufPos); }
  void SetPosition(std::int64_t position);
  // Rewinds the stream to its start.
  void ResetStream();
  const TgtStreamPtr& GetStream() const { return FStream; }
  // The position just after the first byte of the most recent token.
  std::int64_t GetCurrentObjOffset() const { return FOffset; }

 private:
  bool Fill();
  void SkipWhitespaceAndComments();
  std::unique_ptr<TgtPDBaseObject> ReadNumber(int first);
  std::unique_ptr<TgtPDBaseObject> ReadName();
  std::unique_ptr<TgtPDBaseObject> ReadLiteralString();
  std::unique_ptr<TgtPDBaseObject> ReadHexString();
  std::unique_ptr<TgtPDBaseObject> ReadKeyword(int first);
  void CollectRegular(std::string& out);

  TgtStreamPtr FStream;
  std::vector<std::uint8_t> FBuf;
  std::size_t FBufPos = 0;
  std::size_t FBufLen = 0;
  std::size_t FNextFill;          // grows from small to large: objects are often tiny
  std::int64_t FBufOrigin = 0;    // position of FBuf[0]
  std::int64_t FOffset = 0;
};

}  // namespace rotulix::pdf
