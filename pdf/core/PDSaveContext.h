#pragma once

#include <cstdint>
#include <string>

namespace rotulix::pdf {

class TgtPDBaseObject;
class TgtPDStream;

// What an object needs from the writer while it serialises itself: the
// number an indirect object gets in the output (files are renumbered on a
// full save), the number under which a reference's target is written, and
// the encryption of strings of the object being written. Without a context
// objects are written under their own numbers and in the clear.
class TgtPDSaveContext {
 public:
  virtual ~TgtPDSaveContext() = default;

  // Called when an indirect object starts at the given output offset;
  // returns its output number.
  virtual std::uint32_t BeginIndirect(TgtPDBaseObject& object, std::int64_t offset) = 0;
  // The output number of a reference's target; 0 when the target is not
  // written, in which case the reference is written as null.
  virtual std::uint32_t OutputNumberOf(std::uint32_t objNumber) = 0;
  // The bytes to write for a string value of the object being written.
  virtual std::string EncryptString(const std::string& value) { return value; }
  virtual bool IsEncrypting() const { return false; }
  // The bytes to write between "stream" and "endstream"; the writer may
  // have re-encoded (and encrypted) them and adjusted the dictionary.
  virtual std::string StreamData(TgtPDStream& stream) = 0;
};

}  // namespace rotulix::pdf
