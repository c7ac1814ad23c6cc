#include "pdf/core/PDParser.h"

#include "pdf/core/ObjectCopy.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDecryptionHook.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/core/PDTokens.h"
#include "pdf/core/StreamEnd.h"
#include "pdf/filters/PDFilterManager.h"

namespace rotulix::pdf {

namespace {

// Nesting beyond this is damage or an attack; deeper levels come back as
// errors instead of exhausting the stack.
constexpr int kMaxNesting = 256;

// Window length used when no "endstream" follows a stream's data.
constexpr std::int64_t kUnterminatedStreamLength = 4999;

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
      const std::int32_t objNumber = number->GetValue();
      const std::int32_t genNumber = generation->GetValue();
      Shift();
      if (FBufObject2->IsCommand("R")) {
        Shift();
        Shift();
        return std::make_unique<TgtPDIndirectRef>(static_cast<std::uint32_t>(objNumber),
                                                  static_cast<std::uint32_t>(genNumber));
      }
      return std::make_unique<TgtPDInteger>(objNumber);
    }
  }
  if (target && FCrypt && current.IsString()) return DecryptString(*target);
  auto copy = current.Clone();
  Shift();
  return copy;
}

std::unique_ptr<TgtPDBaseObject> TgtPDParser::ParseArray(const TgtPDDecryptTarget* target,
                                                         int depth) {
  Shift();
  auto array = std::make_unique<TgtPDArray>(FDoc);
  while (!FBufObject1->IsCommand("]") && !FBufObject1->IsEOF()) {
    array->Add(ParseObject(target, depth + 1));
  }
  if (FBufObject1->IsCommand("]")) Shift();
  array->SetIsChanged(false);
  return array;
}

std::unique_ptr<TgtPDBaseObject> TgtPDParser::ParseDictionary(const TgtPDDecryptTarget* target,
                                                              int depth) {
  Shift();
  auto dict = std::make_unique<TgtPDDictionary>(FDoc);
  for (;;) {
    if (FBufObject1->IsCommand(">>") || FBufObject1->IsEOF()) break;
    const auto* key = As<TgtPDName>(FBufObject1.get());
    if (!key) {
      Shift();
      continue;
    }
    std::string keyText = key->GetValue();
    Shift();
    if (FBufObject1->IsEOF() || FBufObject1->IsError()) break;
    dict->Add(std::move(keyText), ParseObject(target, depth + 1));
  }
  dict->SetIsChanged(false);
  if (FAllowStreams && FBufObject1->IsCommand(">>") && FBufObject2->IsCommand("stream")) {
    return ParseStream(std::move(dict), target);
  }
  if (FBufObject1->IsCommand(">>")) Shift();
  return dict;
}

std::int64_t TgtPDParser::FindStreamLength(std::int64_t dataStart, const TgtPDDictionary& dict) {
  TgtBaseStream& base = *FLexer->GetStream()->GetBaseStream();
  // Trust Length when "endstream" stands right after the data it gives:
  // data that itself contains the bytes "endstream" (an embedded PDF, say)
  // is then kept whole. Otherwise search for the keyword.
  const std::int64_t declared = dict.LookUpInteger("Length", -1);
  if (declared >= 0 && dataStart + declared <= base.GetSize() &&
      EndstreamFollows(base, dataStart + declared)) {
    return declared;
  }
  const auto keyword = FindEndstream(base, dataStart);
  if (!keyword) return -1;
  return DataLengthBefore(base, dataStart, *keyword);
}

std::unique_ptr<TgtPDBaseObject> TgtPDParser::ParseStream(std::unique_ptr<TgtPDDictionary> dict,
                                                          const TgtPDDecryptTarget* target) {
  TgtBaseStream* base = FLexer->GetStream() ? FLexer->GetStream()->GetBaseStream() : nullptr;
  if (!base) return std::make_unique<TgtPDError>();
  // The window holds ">>" and "stream"; the lexer stands just after "stream".
  FLexer->SkiptoNextLine();
  const std::int64_t dataStart = FLexer->GetPosition();
  std::int64_t length = FindStreamLength(dataStart, *dict);
  const bool terminated = length >= 0;
  FLexer->SetPosition(terminated ? dataStart + length : base->GetEnd());
  Shift();
  Shift();
  if (terminated && FBufObject1->IsCommand("endstream")) {
    Shift();
  } else {
    length = kUnterminatedStreamLength;
  }
  TgtStreamPtr window = base->MakeSubStream(dataStart, length, true);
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
