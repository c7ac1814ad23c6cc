#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pdf/bytes/Stream.h"
#include "pdf/core/PDObjTypes.h"
#include "pdf/core/PDSaveContext.h"

namespace rotulix::pdf {

class TgtPDBaseDoc;

// Root of the class tree.
class TgtObject {
 public:
  virtual ~TgtObject() = default;
};

// Base of every PDF object. An object number of kDirectObject marks a direct
// object (one embedded in another); any other number is the number of an
// indirect object.
class TgtPDBaseObject : public TgtObject {
 public:
  static constexpr std::uint32_t kDirectObject = 0xFFFFFFFFu;

  TgtPDBaseObject() = default;
  TgtPDBaseObject(std::uint32_t objNumber, std::uint32_t genNumber)
      : FObjNumber(objNumber), FGenNumber(genNumber) {}
  TgtPDBaseObject(const TgtPDBaseObject&) = delete;
  TgtPDBaseObject& operator=(const TgtPDBaseObject&) = delete;

  virtual void SetIsChanged(bool value) { FIsChanged = value; }
  virtual bool IsBoolean() const { return false; }
  virtual bool IsInteger() const { return false; }
  virtual bool IsReal() const { return false; }
  virtual bool IsString() const { return false; }
  virtual bool IsName() const { return false; }
  virtual bool IsNull() const { return false; }
  virtual bool IsArray() const { return false; }
  virtual bool IsDict() const { return false; }
  virtual bool IsStream() const { return false; }
  virtual bool IsIndirectRef() const { return false; }
  virtual bool IsCommand() const { return false; }
  virtual bool IsError() const { return false; }
  virtual bool IsEOF() const { return false; }
  virtual bool IsName(std::string_view) const { return false; }
  virtual bool IsCommand(std::string_view) const { return false; }
  virtual bool IsDict(std::string_view) const { return false; }

  // A new object of the same class, value and numbers; the caller owns it.
  virtual std::unique_ptr<TgtPDBaseObject> Clone() const = 0;
  // Copies numbers (and, in the kinds, the value) from an object of the same kind.
  virtual void Assign(const TgtPDBaseObject& source);
  // Writes the object in PDF syntax; an indirect object is wrapped in its
  // "obj" ... "endobj" envelope. Returns the number of bytes written.
  virtual std::uint32_t SaveToStream(TgtStream& stream, bool onlyChanged,
                                     TgtPDSaveContext* xref);
  // Appends the direct form of the object to out.
  virtual void WriteDirect(std::string& out, TgtPDSaveContext* xref) const;

  bool IsNumber() const { return IsInteger() || IsReal(); }
  TgtPDObjTypes GetType() const;
  const char* GetTypeName() const { return pdf::GetTypeName(GetType()); }
  // The value of an integer or real; fallback for any other kind.
  double GetNumber(double fallback = 0.0) const;

  bool IsDirect() const { return FObjNumber == kDirectObject; }
  std::uint32_t ObjNumber() const { return FObjNumber; }
  std::uint32_t GenNumber() const { return FGenNumber; }
  void SetObjNumber(std::uint32_t value) { FObjNumber = value; }
  void SetGenNumber(std::uint32_t value) { FGenNumber = value; }
  std::uint32_t ValidObjNumber() const { return FValidObjectNumber; }
  void SetValidObjNumber(std::uint32_t value) { FValidObjectNumber = value; }
  bool IsWritten() const { return FIsWritten; }
  void SetIsWritten(bool value) { FIsWritten = value; }
  bool IsChanged() const { return FIsChanged; }

 protected:
  // Copies the bookkeeping flags a Clone carries over.
  void CopyFlagsTo(TgtPDBaseObject& target, bool changed, bool written) const;
  // The "N 0 obj\r\n" header of an indirect object written at offset.
  std::string IndirectHeader(TgtStream& stream, TgtPDSaveContext* xref);

  std::uint32_t FValidObjectNumber = kDirectObject;
  std::uint32_t FObjNumber = kDirectObject;
  std::uint32_t FGenNumber = kDirectObject;
  bool FIsWritten = false;
  bool FIsChanged = false;
};

using TgtPDObjectPtr = std::unique_ptr<TgtPDBaseObject>;

// Typed view of an object, or nullptr when it is of another kind.
template <class T>
T* As(TgtPDBaseObject* object) {
  return dynamic_cast<T*>(object);
}
template <class T>
const T* As(const TgtPDBaseObject* object) {
  return dynamic_cast<const T*>(object);
}

}  // namespace rotulix::pdf
