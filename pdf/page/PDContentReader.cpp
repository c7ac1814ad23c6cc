#include "pdf/page/PDContentReader.h"

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDTokens.h"

namespace rotulix::pdf {

namespace {

const TgtPDBaseObject* Entry(const TgtPDDictionary& dict, const char* shortKey,
                             const char* longKey) {
  if (const TgtPDBaseObject* value = dict.LookUp(shortKey)) return value;
  return dict.LookUp(longKey);
}

// Colour components of an inline image's colour space; 0 when the data
// length cannot be known from it (a named resource, an unknown value).
int InlineComponents(const TgtPDDictionary& dict) {
  const TgtPDBaseObject* space = Entry(dict, "CS", "ColorSpace");
  if (!space) return 1;
  if (const auto* array = As<TgtPDArray>(space)) {
    const auto* family = array->GetLength() > 0 ? As<TgtPDName>(array->Get(0)) : nullptr;
    return family && (family->GetValue() == "I" || family->GetValue() == "Indexed") ? 1 : 0;
  }
  const auto* name = As<TgtPDName>(space);
  if (!name) return 0;
  const std::string& value = name->GetValue();
  if (value == "G" || value == "DeviceGray" || value == "I" || value == "Indexed") return 1;
  if (value == "RGB" || value == "DeviceRGB") return 3;
  if (value == "CMYK" || value == "DeviceCMYK") return 4;
  return 0;
}

// The length of an unfiltered inline image's data, or -1 when it is
// filtered or its size is not plain.
std::int64_t InlineDataLength(const TgtPDDictionary& dict) {
  if (Entry(dict, "F", "Filter")) return -1;
  const TgtPDBaseObject* width = Entry(dict, "W", "Width");
  const TgtPDBaseObject* height = Entry(dict, "H", "Height");
  if (!width || !height || !width->IsInteger() || !height->IsInteger()) return -1;
  const TgtPDBaseObject* mask = Entry(dict, "IM", "ImageMask");
  const auto* maskFlag = As<TgtPDBoolean>(mask);
  const bool isMask = maskFlag && maskFlag->GetValue();
  const TgtPDBaseObject* bits = Entry(dict, "BPC", "BitsPerComponent");
  const std::int64_t bitsPerComponent = isMask ? 1 : (bits ? bits->GetNumber(0) : 0);
  const int components = isMask ? 1 : InlineComponents(dict);
  const std::int64_t w = static_cast<std::int64_t>(width->GetNumber());
  const std::int64_t h = static_cast<std::int64_t>(height->GetNumber());
  if (components == 0 || bitsPerComponent <= 0 || bitsPerComponent > 16 || w <= 0 || h <= 0 ||
      w > (1 << 20) || h > (1 << 20)) {
    return -1;
  }
  return (w * components * bitsPerComponent + 7) / 8 * h;
}

bool EndsWord(int c) {
  return c < 0 || IsPdfWhitespace(c) || IsPdfDelimiter(c);
}

}  // namespace

TgtPDContentReader::TgtPDContentReader(std::string data)
    : FLexer(std::make_shared<TgtMemoryStream>(std::move(data))) {}

TgtPDContentReader::~TgtPDContentReader() = default;

std::unique_ptr<TgtPDBaseObject> TgtPDContentReader::Token() {
  return FLexer.GetObject();
}

bool TgtPDContentReader::Next() {
  FOperands.clear();
  FInlineImage.reset();
  FOperator.clear();
  for (;;) {
    std::unique_ptr<TgtPDBaseObject> token = Token();
    if (token->IsEOF()) {
      if (!FOperands.empty()) ++FProblems;  // operands that no operator took
      FOperands.clear();
      return false;
    }
    const auto* command = As<TgtPDCommand>(token.get());
    if (command && command->Value() != "[" && command->Value() != "<<") {
      const std::string& value = command->Value();
      if (value == "]" || value == ">>") {
        ++FProblems;
        continue;
      }
      FOffset = FLexer.GetCurrentObjOffset() - 1;
      FOperator = value;
      if (FOperator == "BI") ReadInlineImage();
      return true;
    }
    if (token->IsError()) {
      ++FProblems;
      continue;
    }
    PushOperand(Operand(std::move(token), 0));
  }
}

void TgtPDContentReader::PushOperand(std::unique_ptr<TgtPDBaseObject> operand) {
  if (!operand) return;
  if (FOperands.size() == kMaxOperands) {
    FOperands.erase(FOperands.begin());
    ++FProblems;
  }
  FOperands.push_back(std::move(operand));
}

std::unique_ptr<TgtPDBaseObject> TgtPDContentReader::Operand(std::unique_ptr<TgtPDBaseObject> token,
                                                             int depth) {
  if (token->IsCommand("[")) return ReadArray(depth + 1);
  if (token->IsCommand("<<")) return ReadDictionary(depth + 1);
  return token;
}

std::unique_ptr<TgtPDBaseObject> TgtPDContentReader::ReadArray(int depth) {
  auto array = std::make_unique<TgtPDArray>();
  if (depth > kMaxNesting) ++FProblems;
  for (;;) {
    std::unique_ptr<TgtPDBaseObject> token = Token();
    if (token->IsCommand("]")) return array;
    const auto* command = As<TgtPDCommand>(token.get());
    if (token->IsEOF() || (command && command->Value() != "[" && command->Value() != "<<")) {
      // An array left open: what was read is kept, the operator after it
      // is lost with the array.
      ++FProblems;
      return array;
    }
    if (token->IsError()) {
      ++FProblems;
      continue;
    }
    if (depth > kMaxNesting) {
      if (command) ++FProblems;
      continue;  // too deep: the contents are dropped
    }
    array->Add(Operand(std::move(token), depth));
  }
}

std::unique_ptr<TgtPDBaseObject> TgtPDContentReader::ReadDictionary(int depth) {
  auto dict = std::make_unique<TgtPDDictionary>();
  if (depth > kMaxNesting) ++FProblems;
  for (;;) {
    std::unique_ptr<TgtPDBaseObject> key = Token();
    if (key->IsCommand(">>")) return dict;
    if (key->IsEOF() || (key->IsCommand() && !key->IsCommand("[") && !key->IsCommand("<<"))) {
      ++FProblems;
      return dict;
    }
    const auto* name = As<TgtPDName>(key.get());
    if (!name) {
      ++FProblems;
      continue;
    }
    std::unique_ptr<TgtPDBaseObject> value = Token();
    if (value->IsCommand(">>")) {
      ++FProblems;
      return dict;
    }
    if (value->IsEOF() || value->IsError()) {
      ++FProblems;
      return dict;
    }
    if (depth <= kMaxNesting) dict->Add(name->GetValue(), Operand(std::move(value), depth));
  }
}

void TgtPDContentReader::ReadInlineImage() {
  FInlineImage = std::make_unique<TgtPDDictionary>();
  for (;;) {
    std::unique_ptr<TgtPDBaseObject> key = Token();
    if (key->IsCommand("ID")) break;
    if (key->IsEOF()) {
      ++FProblems;
      return;
    }
    const auto* name = As<TgtPDName>(key.get());
    if (!name) {
      ++FProblems;
      continue;
    }
    std::unique_ptr<TgtPDBaseObject> value = Token();
    if (value->IsCommand("ID") || value->IsEOF()) {
      ++FProblems;
      if (value->IsEOF()) return;
      break;
    }
    FInlineImage->Add(name->GetValue(), Operand(std::move(value), 0));
  }
  SkipInlineImageData(*FInlineImage);
}

void TgtPDContentReader::SkipInlineImageData(const TgtPDDictionary& dict) {
  // One blank separates "ID" from the data.
  if (IsPdfWhitespace(FLexer.LookChar())) FLexer.SkipChar();
  const std::int64_t start = FLexer.GetPosition();
  const std::int64_t length = InlineDataLength(dict);
  if (length >= 0) {
    FLexer.SetPosition(start + length);
    while (IsPdfWhitespace(FLexer.LookChar())) FLexer.SkipChar();
    if (FLexer.GetChar() == 'E' && FLexer.GetChar() == 'I' && EndsWord(FLexer.LookChar())) return;
    FLexer.SetPosition(start);  // the data was not as long as it said: look for "EI"
  }
  // "EI" between blanks (or at the end) ends the data.
  int before = ' ';
  for (;;) {
    const int c = FLexer.GetChar();
    if (c < 0) {
      ++FProblems;
      return;
    }
    if (c == 'E' && IsPdfWhitespace(before) && FLexer.LookChar() == 'I') {
      FLexer.SkipChar();
      if (EndsWord(FLexer.LookChar())) return;
      before = 'I';
      continue;
    }
    before = c;
  }
}

double TgtPDContentReader::Number(std::size_t index, double fallback) const {
  if (index >= FOperands.size() || !FOperands[index]->IsNumber()) return fallback;
  return FOperands[index]->GetNumber(fallback);
}

const std::string* TgtPDContentReader::Name(std::size_t index) const {
  if (index >= FOperands.size()) return nullptr;
  const auto* name = As<TgtPDName>(FOperands[index].get());
  return name ? &name->GetValue() : nullptr;
}

}  // namespace rotulix::pdf
