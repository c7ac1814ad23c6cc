/*
 * Gives PDF objects their shared behaviour: telling their kind, reading them as numbers, copying
 * bookkeeping and writing them out. A save runs through SaveToStream, which builds the whole
 * object in one string and writes it in a single call. Unless the object is direct, the text from
 * WriteDirect is wrapped in the header from IndirectHeader and an endobj line. Derived classes
 * supply their value by overriding WriteDirect.
 */
#include "pdf/core/PDBaseObject.h"

#include "pdf/core/NumberFormat.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDReal.h"

namespace rotulix::pdf {

const char* GetTypeName(TgtPDObjTypes type) {
  switch (type) {
    case TgtPDObjTypes::otBoolean: return "boolean";
    case TgtPDObjTypes::otInteger: return "integer";
    case TgtPDObjTypes::otReal: return "real";
    case TgtPDObjTypes::otString: return "AnsiString";
    case TgtPDObjTypes::otName: return "name";
    case TgtPDObjTypes::otCommand: return "command";
    case TgtPDObjTypes::otNull: return "null";
    case TgtPDObjTypes::otEOF: return "eof";
    case TgtPDObjTypes::otError: return "error";
    case TgtPDObjTypes::otArray: return "array";
    case TgtPDObjTypes::otDict: return "dict";
    case TgtPDObjTypes::otIndirectRef: return "indirect ref";
    case TgtPDObjTypes::otStream: return "stream";
    case TgtPDObjTypes::otNone: return "none";
  }
  return "none";
}

// The kind comes from the virtual predicates, not from a stored tag, so a class that answers true
// to several gets the first one tested here.
TgtPDObjTypes TgtPDBaseObject::GetType() const {
  if (IsBoolean()) return TgtPDObjTypes::otBoolean;
  if (IsInteger()) return TgtPDObjTypes::otInteger;
  if (IsReal()) return TgtPDObjTypes::otReal;
  if (IsString()) return TgtPDObjTypes::otString;
  if (IsName()) return TgtPDObjTypes::otName;
  if (IsNull()) return TgtPDObjTypes::otNull;
  if (IsArray()) return TgtPDObjTypes::otArray;
  if (IsDict()) return TgtPDObjTypes::otDict;
  if (IsStream()) return TgtPDObjTypes::otStream;
  if (IsIndirectRef()) return TgtPDObjTypes::otIndirectRef;
  if (IsCommand()) return TgtPDObjTypes::otCommand;
  if (IsError()) return TgtPDObjTypes::otError;
  if (IsEOF()) return TgtPDObjTypes::otEOF;
  return TgtPDObjTypes::otNone;
}

double TgtPDBaseObject::GetNumber(double fallback) const {
  if (const auto* i = As<TgtPDInteger>(this)) return i->GetValue();
  if (const auto* r = As<TgtPDReal>(this)) return r->GetValue();
  return fallback;
}

void TgtPDBaseObject::Assign(const TgtPDBaseObject& source) {
  FObjNumber = source.FObjNumber;
  FGenNumber = source.FGenNumber;
}

// Objects without a written form of their own (tokens, errors) never reach a
// file as an empty token, which would make the next key a value: they are
// written as null.
void TgtPDBaseObject::WriteDirect(std::string& out, TgtPDSaveContext*) const {
  out += "null";
}

// A false argument leaves the target's flag as it is instead of clearing it; the valid object
// number is copied in either case.
void TgtPDBaseObject::CopyFlagsTo(TgtPDBaseObject& target, bool changed, bool written) const {
  target.FValidObjectNumber = FValidObjectNumber;
  if (changed) target.FIsChanged = FIsChanged;
  if (written) target.FIsWritten = FIsWritten;
}

std::string TgtPDBaseObject::IndirectHeader(TgtStream& stream, TgtPDSaveContext* xref) {
  // The position is taken before any of the object's text is written, so it is the offset at which
  // the header will start. Without a save context the object keeps its own number.
  const std::uint32_t number = xref ? xref->BeginIndirect(*this, stream.GetPosition()) : FObjNumber;
  std::string out = FormatUnsigned(number);
  out += " 0 obj\r\n";
  return out;
}

std::uint32_t TgtPDBaseObject::SaveToStream(TgtStream& stream, bool onlyChanged,
                                            TgtPDSaveContext* xref) {
  // A skipped object writes nothing, returns 0 and never reaches the save context.
  if (onlyChanged && !FIsChanged) return 0;
  std::string out;
  if (!IsDirect()) out = IndirectHeader(stream, xref);
  WriteDirect(out, xref);
  if (!IsDirect()) out += "\r\nendobj\r\n";
  stream.Write(out);
  return static_cast<std::uint32_t>(out.size());
}

}  // namespace rotulix::pdf
