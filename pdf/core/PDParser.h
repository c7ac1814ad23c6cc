#pragma once

#include <memory>
#include <optional>

#include "pdf/core/PDBaseObject.h"
#include "pdf/core/PDLexer.h"
#include "pdf/core/StreamEnd.h"

namespace rotulix::pdf {

class TgtPDDecryptionHook;
class TgtPDDictionary;

// Which object the strings and streams being parsed belong to, so that they
// can be decrypted with that object's key.
struct TgtPDDecryptTarget {
  std::uint32_t objNumber = 0;
  std::uint32_t genNumber = 0;
};

// Assembles lexer tokens into complete objects: arrays, dictionaries,
// indirect references and stream objects (whose data is a window of the
// underlying file wrapped in its decoding chain). Keeps a two-token window:
// the current token and the next one. Never throws on malformed syntax; it
// returns errors, end-of-input markers, or partial arrays and dictionaries.
class TgtPDParser {
 public:
  // Rewinds the lexer's stream and reads the first two tokens. doc becomes
  // the parent document of the arrays and dictionaries made; crypt (may be
  // nullptr) decrypts strings and streams of an encrypted document.
  TgtPDParser(TgtPDBaseDoc* doc, TgtPDDecryptionHook* crypt, bool allowStreams,
              std::unique_ptr<TgtPDLexer> lexer);

  // The next complete object; the caller owns it. With a target, strings and
  // streams are decrypted for that object.
  std::unique_ptr<TgtPDBaseObject> GetObject(const TgtPDDecryptTarget* target = nullptr);
  // Advances the window by one token.
  void Shift();

  const TgtPDBaseObject& Current() const { return *FBufObject1; }
  const TgtPDBaseObject& Next() const { return *FBufObject2; }
  std::int64_t GetPosition() const { return FLexer->GetPosition(); }
  TgtPDLexer& GetLexer() { return *FLexer; }
  const TgtStreamPtr& GetStream() const { return FLexer->GetStream(); }
  // Lexer offsets of the previous, current and next token.
  std::int64_t PreviousOffset() const { return FOffset1; }
  std::int64_t CurrentOffset() const { return FOffset2; }
  std::int64_t NextOffset() const { return FOffset3; }
  int InlineImageState() const { return FInlineImage; }
  // Whether an object read so far nested deeper than the parser follows:
  // what it returned is cut short there.
  bool NestedTooDeep() const { return FNestedTooDeep; }

 private:
  std::unique_ptr<TgtPDBaseObject> ParseObject(const TgtPDDecryptTarget* target, int depth);
  // An element of an array or dictionary: stray tokens become null.
  std::unique_ptr<TgtPDBaseObject> ParseValue(const TgtPDDecryptTarget* target, int depth);
  std::unique_ptr<TgtPDBaseObject> ParseArray(const TgtPDDecryptTarget* target, int depth);
  std::unique_ptr<TgtPDBaseObject> ParseDictionary(const TgtPDDecryptTarget* target, int depth);
  std::unique_ptr<TgtPDBaseObject> ParseStream(std::unique_ptr<TgtPDDictionary> dict,
                                               const TgtPDDecryptTarget* target);
  std::unique_ptr<TgtPDBaseObject> DecryptString(const TgtPDDecryptTarget& target);
  // Where a stream's data ends, and what closes it (nothing: the file's end).
  struct StreamExtent {
    std::int64_t length;
    std::optional<TgtStreamBoundary::Kind> closedBy;
  };
  static bool IsStreamKeyword(const TgtPDBaseObject& token);
  // Positions the lexer at the first data byte after the "stream" keyword
  // and returns that position.
  std::int64_t SkipStreamKeyword();
  StreamExtent FindStreamExtent(std::int64_t dataStart, const TgtPDDictionary& dict,
                                const TgtPDDecryptTarget* target);
  // Tells the document that a stream's Length was not where its data ends.
  void WarnLengthCorrected(std::int64_t dataStart, std::int64_t declared, std::int64_t found,
                           const TgtPDDecryptTarget* target);
  void RefillWindow();

  TgtPDBaseDoc* FDoc;
  TgtPDDecryptionHook* FCrypt;
  std::unique_ptr<TgtPDLexer> FLexer;
  std::unique_ptr<TgtPDBaseObject> FBufObject1;
  std::unique_ptr<TgtPDBaseObject> FBufObject2;
  int FInlineImage = 0;
  bool FAllowStreams;
  bool FNestedTooDeep = false;
  std::int64_t FOffset1 = 0;
  std::int64_t FOffset2 = 0;
  std::int64_t FOffset3 = 0;
};

}  // namespace rotulix::pdf
