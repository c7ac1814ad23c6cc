#include "pdf/core/PDParser.h"

#include <unordered_set>

#include "pdf/core/ObjectCopy.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDecryptionHook.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDFilterManager.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/core/PDTokens.h"
#include "pdf/core/StreamEnd.h"

namespace rotulix::pdf {

namespace {

// Nesting beyond this is damage or an attack; deeper levels come back as
// errors instead of exhausting the stack.
constexpr int kMaxNesting = 256;

constexpr std::int64_t kMaxObjectNumber = 0xFFFFFFFF;

// A keyword or malformed token where a value belongs ("/Lang abc") stands
// for no value: it is read as null, as other readers do, so the entries
// after it keep their keys and nothing unwritable enters the object.
bool IsStrayToken(const TgtPDBaseObject& token) {
  return token.IsCommand() || token.IsError();
}

// Keywords that close an object: met inside an unfinished array or
// dictionary they end it, instead of being swallowed with what follows.
bool EndsObject(const TgtPDBaseObject& token) {
  return token.IsCommand("endobj") || token.IsCommand("obj") || token.IsCommand("stream") ||
         token.IsCommand("endstream") || token.IsCommand("xref") || token.IsCommand("trailer") ||
         token.IsCommand("startxref");
}

}  // namespace

TgtPDParser::TgtPDParser(TgtPDBaseDoc* doc, TgtPDDecryptionHook* crypt, bool allowStreams,
                         std::unique_ptr<TgtPDLexer> lexer)
    : FDoc(doc), FCrypt(crypt), FLexer(std::move(lexer)), FAllowStreams(allowStreams) {
  FLexer->ResetStream();
  RefillWindow();
}

void TgtPDParser::RefillWindow() {
  FBufObject1 = FLexer->GetObject();
  FOffset2 = FLexer->GetCurrentObjOffset();
  FBufObject2 = FLexer->GetObject();
  FOffset3 = FLexer->GetCurrentObjOffset();
}

void TgtPDParser::Shift() {
  if (FInlineImage <= 0 && FBufObject2->IsCommand("ID")) {
    FLexer->SkipChar();  // the single blank after ID
    FInlineImage = 1;
  } else if (FInlineImage > 0) {
    FInlineImage = FInlineImage == 1 ? 2 : 0;
  }
  FOffset1 = FOffset2;
  FOffset2 = FOffset3;
  FBufObject1 = std::move(FBufObject2);
  // While an inline image is open its binary data must not be tokenised:
  // the content interpreter reads it straight from the lexer.
  if (FInlineImage > 0) {
    FBufObject2 = std::make_unique<TgtPDNull>();
  } else {
    FBufObject2 = FLexer->GetObject();
  }
  FOffset3 = FLexer->GetCurrentObjOffset();
}

std::unique_ptr<TgtPDBaseObject> TgtPDParser::GetObject(const TgtPDDecryptTarget* target) {
  return ParseObject(target, 0);
}

std::unique_ptr<TgtPDBaseObject> TgtPDParser::ParseObject(const TgtPDDecryptTarget* target,
                                                          int depth) {
  if (FInlineImage == 2) {
    RefillWindow();
    FInlineImage = 0;
  }
  if (depth > kMaxNesting) {
    FNestedTooDeep = true;
    Shift();
    return std::make_unique<TgtPDError>();
  }
  const TgtPDBaseObject& current = *FBufObject1;
  if (current.IsCommand("[")) return ParseArray(target, depth);
  if (current.IsCommand("<<")) return ParseDictionary(target, depth);
  if (const auto* number = As<TgtPDInteger>(&current)) {
    const auto* generation = As<TgtPDInteger>(FBufObject2.get());
    if (generation) {
      // Only now is the token after next needed: look at it by shifting.
      const std::int64_t objNumber = number->GetValue();
      const std::int64_t genNumber = generation->GetValue();
      Shift();
      if (FBufObject2->IsCommand("R")) {
        Shift();
        Shift();
        if (objNumber < 0 || objNumber > kMaxObjectNumber || genNumber < 0 ||
            genNumber > kMaxObjectNumber) {
          return std::make_unique<TgtPDNull>();  // refers to no object a file can hold
        }
        return std::make_unique<TgtPDIndirectRef>(static_cast<std::uint32_t>(objNumber),
                                                  static_cast<std::uint32_t>(genNumber));
      }
      return std::make_unique<TgtPDInteger>(objNumber);
    }
  }
  if (const auto* text = As<TgtPDString>(&current); text && text->HoldsNonHexCharacters() && FDoc) {
    FDoc->Warn({TgtPDWarning::Kind::kObjectMalformed, target ? target->objNumber : 0u,
                FOffset2,
                "a hex string holds characters that are not hex digits; they are skipped"});
  }
  if (target && FCrypt && current.IsString()) return DecryptString(*target);
  auto copy = current.Clone();
  Shift();
  return copy;
}

std::unique_ptr<TgtPDBaseObject> TgtPDParser::ParseValue(const TgtPDDecryptTarget* target,
                                                         int depth) {
  auto value = ParseObject(target, depth);
  if (IsStrayToken(*value)) return std::make_unique<TgtPDNull>();
  return value;
}

std::unique_ptr<TgtPDBaseObject> TgtPDParser::ParseArray(const TgtPDDecryptTarget* target,
                                                         int depth) {
  Shift();
  auto array = std::make_unique<TgtPDArray>(FDoc);
  while (!FBufObject1->IsCommand("]") && !FBufObject1->IsEOF() && !EndsObject(*FBufObject1)) {
    array->Add(ParseValue(target, depth + 1));
  }
  if (FBufObject1->IsCommand("]")) Shift();
  array->SetIsChanged(false);
  return array;
}

std::unique_ptr<TgtPDBaseObject> TgtPDParser::ParseDictionary(const TgtPDDecryptTarget* target,
                                                              int depth) {
  Shift();
  auto dict = std::make_unique<TgtPDDictionary>(FDoc);
  std::unordered_set<std::string> keys;
  for (;;) {
    if (FBufObject1->IsCommand(">>") || FBufObject1->IsEOF() || EndsObject(*FBufObject1)) break;
    const auto* key = As<TgtPDName>(FBufObject1.get());
    if (!key) {
      Shift();
      continue;
    }
    std::string keyText = key->GetValue();
    Shift();
    if (FBufObject1->IsEOF() || FBufObject1->IsCommand(">>") || EndsObject(*FBufObject1)) {
      break;
    }
    // A key given twice: the last value counts, as in other readers, and
    // the dictionary never holds the key twice.
    std::unique_ptr<TgtPDBaseObject> value = ParseValue(target, depth + 1);
    if (!keys.insert(keyText).second) {
      dict->SetKeyValue(keyText, std::move(value));
    } else {
      dict->Add(std::move(keyText), std::move(value));
    }
  }
  dict->SetIsChanged(false);
  if (FAllowStreams && FBufObject1->IsCommand(">>") && IsStreamKeyword(*FBufObject2)) {
    return ParseStream(std::move(dict), target);
  }
  if (FBufObject1->IsCommand(">>")) Shift();
  return dict;
}

bool TgtPDParser::IsStreamKeyword(const TgtPDBaseObject& token) {
  // "stream" run together with data that starts with regular bytes arrives
  // as one longer keyword.
  const auto* command = As<TgtPDCommand>(&token);
  return command && command->Value().rfind("stream", 0) == 0;
}

std::int64_t TgtPDParser::SkipStreamKeyword() {
  // The lexer has read the keyword token: go back to the byte after the six
  // letters of "stream" (data written right after them was read as part of
  // the keyword).
  FLexer->SetPosition(FOffset3 - 1 + 6);
  // Blanks, then one end of line: CR LF, LF, or a lone CR (old generators
  // write each). Whatever else follows is already data.
  while (FLexer->LookChar() == ' ' || FLexer->LookChar() == '\t') FLexer->SkipChar();
  if (FLexer->LookChar() == '\r') {
    FLexer->SkipChar();
    if (FLexer->LookChar() == '\n') FLexer->SkipChar();
  } else if (FLexer->LookChar() == '\n') {
    FLexer->SkipChar();
  }
  return FLexer->GetPosition();
}

void TgtPDParser::WarnLengthCorrected(std::int64_t dataStart, std::int64_t declared,
                                      std::int64_t found, const TgtPDDecryptTarget* target) {
  if (!FDoc) return;
  const std::string given = declared < 0 ? "missing" : std::to_string(declared);
  FDoc->Warn({TgtPDWarning::Kind::kStreamLengthCorrected, target ? target->objNumber : 0u,
              dataStart,
              "stream Length " + given + " does not end the data; read " + std::to_string(found) +
                  " bytes"});
}

TgtPDParser::StreamExtent TgtPDParser::FindStreamExtent(std::int64_t dataStart,
                                                        const TgtPDDictionary& dict,
                                                        const TgtPDDecryptTarget* target) {
  TgtBaseStream& base = *FLexer->GetStream()->GetBaseStream();
  const std::int64_t fileEnd = base.GetEnd();
  // Trust Length when "endstream", or at least the object's "endobj", stands
  // right after the data it gives: data that itself contains those bytes
  // (an embedded PDF, say) is then kept whole.
  const std::int64_t declared = dict.LookUpInteger("Length", -1);
  if (declared >= 0 && declared <= fileEnd - dataStart) {
    if (const auto kind = KeywordFollows(base, dataStart + declared)) {
      return {declared, *kind};
    }
  }
  // Otherwise the data runs to the first keyword or object header after it.
  if (const auto boundary = FindStreamBoundary(base, dataStart)) {
    const std::int64_t found = DataLengthBefore(base, dataStart, boundary->offset);
    if (found != declared) WarnLengthCorrected(dataStart, declared, found, target);
    return {found, boundary->kind};
  }
  // Nothing closes the stream before the end of the file.
  if (declared >= 0 && declared <= fileEnd - dataStart) return {declared, std::nullopt};
  const std::int64_t rest = std::max<std::int64_t>(0, fileEnd - dataStart);
  WarnLengthCorrected(dataStart, declared, rest, target);
  return {rest, std::nullopt};
}

std::unique_ptr<TgtPDBaseObject> TgtPDParser::ParseStream(std::unique_ptr<TgtPDDictionary> dict,
                                                          const TgtPDDecryptTarget* target) {
  TgtBaseStream* base = FLexer->GetStream() ? FLexer->GetStream()->GetBaseStream() : nullptr;
  if (!base) return std::make_unique<TgtPDError>();
  // The window holds ">>" and the "stream" keyword.
  const std::int64_t dataStart = SkipStreamKeyword();
  const StreamExtent extent = FindStreamExtent(dataStart, *dict, target);
  // Go on after the data: past "endstream", or at the "endobj" or header
  // that closes an object lacking it.
  FLexer->SetPosition(dataStart + extent.length);
  Shift();
  Shift();
  if (extent.closedBy == TgtStreamBoundary::Kind::kEndstream &&
      FBufObject1->IsCommand("endstream")) {
    Shift();
  }
  TgtStreamPtr window = base->MakeSubStream(dataStart, extent.length, true);
  if (target && FCrypt && FCrypt->DecryptsStream(*dict)) {
    window = FCrypt->DecryptStream(std::move(window), target->objNumber, target->genNumber);
  }
  std::shared_ptr<TgtPDDictionary> streamDict(std::move(dict));
  try {
    auto stream = TgtPDFilterManager::GetFilter(std::move(streamDict), window);
    if (!stream) return std::make_unique<TgtPDError>();
    stream->SetEncodedSource(std::move(window));
    return stream;
  } catch (const std::exception&) {
    return std::make_unique<TgtPDError>();
  }
}

std::unique_ptr<TgtPDBaseObject> TgtPDParser::DecryptString(const TgtPDDecryptTarget& target) {
  const auto& token = static_cast<const TgtPDString&>(*FBufObject1);
  auto result = std::make_unique<TgtPDString>(
      FCrypt->DecryptString(token.GetBytes(), target.objNumber, target.genNumber), false);
  Shift();
  return result;
}

}  // namespace rotulix::pdf
