#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdf/bytes/Stream.h"
#include "pdf/core/IdenticalObjects.h"
#include "pdf/core/PDDecryptionHook.h"
#include "pdf/core/PDOutputXRef.h"
#include "pdf/core/PDSaveContext.h"

namespace rotulix::pdf {

class TgtPDBaseDoc;
class TgtPDDictionary;

// Writes a loaded (and possibly edited) document.
//
// Full save: every object reachable from the catalog, the information
// dictionary and the encryption dictionary, renumbered from 1 in depth-first
// pre-order of first reference (the catalog is 1), each object's bytes after
// those of the objects it reaches; unchanged filtered streams are copied
// byte for byte, everything else is written Flate-compressed.
//
// With StoreIdenticalObjectsOnce, a full save without encryption writes an
// object whose bytes equal an earlier object's not at all and refers to the
// earlier one instead. Objects are then numbered as they are written (or
// first referred to, in a cycle), so no number is left unused. Objects
// referred to before they are written and objects with an identity of their
// own (see KeepsItsIdentity) are always written.
//
// Incremental update: the loaded file's bytes, then every changed object
// under its own number, a cross-reference section for them and a trailer
// with Prev.
//
// The save options' CancelRequested is asked before every object is
// visited and written; when it answers true the save stops there with
// ExSaveCancelled, the stream holding what was written so far (the caller
// discards it), and the document is left to be loaded again.
class TgtPDWriter : public TgtPDSaveContext {
 public:
  explicit TgtPDWriter(TgtPDBaseDoc* doc);
  ~TgtPDWriter() override;

  void SaveDocument(TgtStream& stream);

  // Save context.
  std::uint32_t BeginIndirect(TgtPDBaseObject& object, std::int64_t offset) override;
  std::uint32_t OutputNumberOf(std::uint32_t objNumber) override;
  std::string EncryptString(const std::string& value) override;
  bool IsEncrypting() const override { return FEncryptStrings; }
  std::string StreamData(TgtPDStream& stream) override;

 private:
  void InitFull(TgtStream& stream);
  void InitIncremental(TgtStream& stream);
  void WriteFull(TgtStream& stream);
  void WriteIncremental(TgtStream& stream);
  // Writes object and, before it, every object it reaches that is not yet
  // written. Iterative, so long reference chains cannot exhaust the stack.
  void WriteReachable(TgtStream& stream, TgtPDBaseObject* root);
  // Gives object its output number and prepares a stream's data.
  void Visit(TgtPDBaseObject& object);
  void WriteObject(TgtStream& stream, TgtPDBaseObject& object);
  // Writes object unless an earlier object has the same bytes.
  void WriteOnce(TgtStream& stream, TgtPDBaseObject& object);
  void PrepareStream(TgtPDStream& stream);
  // Encryption with the protection source was read with (its key and
  // dictionary); returns the dictionary to write.
  TgtPDDictionary* KeepProtectionAsRead(const TgtPDBaseDoc& source);
  TgtPDDictionary* PrepareEncryption();
  // The output number given to a registered object (0: none yet), without
  // counting as a reference to it.
  std::uint32_t AssignedNumberOf(std::uint32_t objNumber) const;
  void WriteTrailer(TgtStream& stream, std::int64_t xrefOffset);
  // Throws ExSaveCancelled when the caller asks the save to stop.
  void StopWhenCancelled() const;

  TgtPDBaseDoc* FDoc;
  bool FIncremental = false;
  // The handler whose key encrypts the output when a file's protection is
  // kept; it also says which streams stay in the clear.
  TgtPDSecurityHook* FKeptDecryptor = nullptr;
  std::string FEOFBytes = "%%EOF";
  TgtPDOutputXRef FXRef;
  // Output number of each registered object number (0: not written).
  // (Held by number: a file may use one huge number among small ones.)
  std::unordered_map<std::uint32_t, std::uint32_t> FOutNumbers;
  std::uint32_t FLastOutput = 0;
  std::map<const TgtPDStream*, std::string> FStreamData;
  std::unique_ptr<TgtPDEncryptionHook> FEncryptor;
  // Encrypts a string (true) or stream data (false) of an object (number,
  // generation); empty when the output is not encrypted.
  std::function<std::string(const std::string&, std::uint32_t, std::uint32_t, bool)> FEncrypt;
  TgtPDDictionary* FEncryptDict = nullptr;
  bool FEncryptStrings = false;
  std::uint32_t FCurrentOutput = 0;  // object whose strings are being written
  std::uint32_t FCurrentGeneration = 0;
  // Objects with equal bytes written once: the bodies written so far.
  std::unique_ptr<TgtPDIdenticalObjects> FIdentical;
  // In FOutNumbers, an object visited but not yet numbered.
  static constexpr std::uint32_t kNumberPending = 0xFFFFFFFFu;
};

}  // namespace rotulix::pdf
