#pragma once

namespace rotulix::pdf {

// The kinds of PDF objects, in the order callers may rely on.
enum class TgtPDObjTypes {
  otBoolean,
  otInteger,
  otReal,
  otString,
  otName,
  otCommand,
  otNull,
  otEOF,
  otError,
  otArray,
  otDict,
  otIndirectRef,
  otStream,
  otNone
};

const char* GetTypeName(TgtPDObjTypes type);

}  // namespace rotulix::pdf
