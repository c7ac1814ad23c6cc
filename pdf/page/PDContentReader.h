#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "pdf/core/PDBaseObject.h"
#include "pdf/core/PDLexer.h"

namespace rotulix::pdf {

class TgtPDDictionary;

// Reads the operators of a content stream (its decoded bytes) one by one,
// each with the operands before it: numbers, names, strings, arrays and
// dictionaries. An inline image ("BI" ... "ID" data "EI") arrives as one
// operator "BI" whose InlineImage() is its dictionary; its data is skipped.
//
// Malformed input never throws: stray closing brackets, unterminated
// arrays, operands left before the end and the like are counted as
// Problems() and reading goes on. Memory is bounded by the data: at most
// kMaxOperands operands are kept per operator (the oldest are dropped and
// counted) and arrays nest at most kMaxNesting deep.
class TgtPDContentReader {
 public:
  static constexpr std::size_t kMaxOperands = 64;
  static constexpr int kMaxNesting = 32;

  explicit TgtPDContentReader(std::string data);
  ~TgtPDContentReader();
  TgtPDContentReader(const TgtPDContentReader&) = delete;
  TgtPDContentReader& operator=(const TgtPDContentReader&) = delete;

  // Moves to the next operator; false at the end of the data.
  bool Next();

  const std::string& Operator() const { return FOperator; }
  const std::vector<std::unique_ptr<TgtPDBaseObject>>& Operands() const { return FOperands; }
  std::size_t OperandCount() const { return FOperands.size(); }
  // Operand index as a number; fallback when it is missing or not a number.
  double Number(std::size_t index, double fallback = 0) const;
  // Operand index when it is a name, else nullptr.
  const std::string* Name(std::size_t index) const;
  // The dictionary of the inline image just read (operator "BI").
  const TgtPDDictionary* InlineImage() const { return FInlineImage.get(); }
  // Where the current operator starts in the data.
  std::int64_t Offset() const { return FOffset; }

  // How many malformed stretches reading has passed over so far.
  int Problems() const { return FProblems; }

 private:
  std::unique_ptr<TgtPDBaseObject> Token();
  // The operand that begins with token (arrays and dictionaries whole).
  std::unique_ptr<TgtPDBaseObject> Operand(std::unique_ptr<TgtPDBaseObject> token, int depth);
  std::unique_ptr<TgtPDBaseObject> ReadArray(int depth);
  std::unique_ptr<TgtPDBaseObject> ReadDictionary(int depth);
  void PushOperand(std::unique_ptr<TgtPDBaseObject> operand);
  void ReadInlineImage();
  void SkipInlineImageData(const TgtPDDictionary& dict);

  TgtPDLexer FLexer;
  std::string FOperator;
  std::vector<std::unique_ptr<TgtPDBaseObject>> FOperands;
  std::unique_ptr<TgtPDDictionary> FInlineImage;
  std::int64_t FOffset = 0;
  int FProblems = 0;
};

}  // namespace rotulix::pdf
