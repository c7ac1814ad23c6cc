#pragma once

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

// The null object.
class TgtPDNull : public TgtPDBaseObject {
 public:
  TgtPDNull() = default;
  TgtPDNull(std::uint32_t objNumber, std::uint32_t genNumber)
      : TgtPDBaseObject(objNumber, genNumber) {}
  bool IsNull() const override { return true; }
  // Always a direct null.
  std::unique_ptr<TgtPDBaseObject> Clone() const override { return std::make_unique<TgtPDNull>(); }
  void WriteDirect(std::string& out, TgtPDSaveContext*) const override { out += "null"; }
};

// A keyword token from the lexer: an operator, "obj", "R", "[", "<<" and so
// on. Written as null should one ever reach a file.
class TgtPDCommand : public TgtPDBaseObject {
 public:
  explicit TgtPDCommand(std::string value) : FValue(std::move(value)) {}
  bool IsCommand() const override { return true; }
  bool IsCommand(std::string_view command) const override { return FValue == command; }
  const std::string& Value() const { return FValue; }
  std::unique_ptr<TgtPDBaseObject> Clone() const override {
    return std::make_unique<TgtPDCommand>(FValue);
  }

 private:
  std::string FValue;
};

// Malformed input, or a fetch that failed. Written as null, like a token.
class TgtPDError : public TgtPDBaseObject {
 public:
  bool IsError() const override { return true; }
  std::unique_ptr<TgtPDBaseObject> Clone() const override {
    return std::make_unique<TgtPDError>();
  }
};

// The end of the lexer's input.
class TgtPDEOF : public TgtPDBaseObject {
 public:
  bool IsEOF() const override { return true; }
  std::unique_ptr<TgtPDBaseObject> Clone() const override { return std::make_unique<TgtPDEOF>(); }
};

}  // namespace rotulix::pdf
