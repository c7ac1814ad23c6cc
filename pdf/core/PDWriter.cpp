#include "pdf/core/PDWriter.h"

#include "pdf/bytes/HexDigits.h"

#include <algorithm>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/bytes/RandomBytes.h"
#include "pdf/core/NumberFormat.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDFilterManager.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReader.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/filters/FlateEncode.h"

namespace rotulix::pdf {

namespace {

// The file identifier of an encrypted output: a loaded file keeps the first
// string of its ID (readers may know the file by it) and gets a new second
// one; a file without an ID gets one random string twice.
std::pair<std::string, std::string> OutputFileID(const TgtPDDictionary& trailer) {
  std::string permanent;
  if (const auto* ids = As<TgtPDArray>(trailer.LookUp("ID"))) {
    if (const auto* first = As<TgtPDString>(ids->Get(0))) permanent = first->GetBytes();
  }
  if (permanent.empty()) {
    permanent = RandomBytes(16);
    return {permanent, permanent};
  }
  return {permanent, RandomBytes(16)};
}

// An ID as the file format has it: an array of two strings of bytes, hex
// ones made of hex digits only.
bool IsSoundFileID(const TgtPDBaseObject& id) {
  const auto* ids = As<TgtPDArray>(&id);
  if (!ids || ids->GetLength() != 2) return false;
  for (std::size_t i = 0; i < 2; ++i) {
    const auto* part = As<TgtPDString>(ids->Get(i));
    if (!part || part->GetBytes().empty()) return false;
    if (part->IsHexString()) {
      for (const char c : part->GetString()) {
        if (HexDigitValue(c) < 0 && c != ' ' && c != '\n' && c != '\r' && c != '\t') return false;
      }
    }
  }
  return true;
}

// A new identifier for a file whose own is damaged: one random string twice.
std::unique_ptr<TgtPDArray> FreshFileID() {
  const std::string id = BytesToHex(RandomBytes(16));
  auto ids = std::make_unique<TgtPDArray>();
  ids->Add(std::make_unique<TgtPDString>(id, true));
  ids->Add(std::make_unique<TgtPDString>(id, true));
  return ids;
}

void CollectRefsOf(TgtPDBaseObject& object, std::vector<TgtPDIndirectRef*>& refs) {
  if (const auto* array = As<TgtPDArray>(&object)) {
    array->GetIndirectRefs(refs);
  } else if (const auto* dict = As<TgtPDDictionary>(&object)) {
    dict->GetIndirectRefs(refs);
  } else if (const auto* stream = As<TgtPDStream>(&object); stream && stream->GetDict()) {
    stream->GetDict()->GetIndirectRefs(refs);
  }
}

// True when the object or anything directly inside it was edited.
bool DeepChanged(const TgtPDBaseObject& object) {
  if (object.IsChanged()) return true;
  if (const auto* array = As<TgtPDArray>(&object)) {
    for (std::size_t i = 0; i < array->GetLength(); ++i) {
      const TgtPDBaseObject* element = array->GetRefObj(i);
      if (element && !element->IsIndirectRef() && DeepChanged(*element)) return true;
    }
  } else if (const auto* dict = As<TgtPDDictionary>(&object)) {
    for (std::size_t i = 0; i < dict->GetLength(); ++i) {
      const TgtPDBaseObject* value = dict->GetValueRefObj(i);
      if (value && !value->IsIndirectRef() && DeepChanged(*value)) return true;
    }
  } else if (const auto* stream = As<TgtPDStream>(&object)) {
    return stream->GetDict() && DeepChanged(*stream->GetDict());
  }
  return false;
}

}  // namespace

TgtPDWriter::TgtPDWriter(TgtPDBaseDoc* doc) : FDoc(doc) {}
TgtPDWriter::~TgtPDWriter() = default;

void TgtPDWriter::SaveDocument(TgtStream& stream) {
  // An update of a repaired file would point its Prev at the damaged
  // cross-reference data and so still need repair: a repaired document is
  // written whole instead.
  FIncremental =
      FDoc->GetSaveOptions().Flags.Incremental && FDoc->GetReader() && !FDoc->XRefWasRebuilt();
  FEncryptDict = PrepareEncryption();  // may turn an update into a full save
  // Encrypted bytes differ between equal objects (the key depends on the
  // object number), so only a clear full save can find equal ones.
  if (FDoc->GetSaveOptions().Flags.StoreIdenticalObjectsOnce && !FIncremental && !FEncrypt) {
    FIdentical = std::make_unique<TgtPDIdenticalObjects>();
  }
  if (FIncremental) {
    InitIncremental(stream);
    WriteIncremental(stream);
  } else {
    InitFull(stream);
    WriteFull(stream);
  }
}

TgtPDDictionary* TgtPDWriter::PrepareEncryption() {
  const TgtPDBaseDoc* source = FDoc->GetProtectionSource();
  if (source != FDoc) {
    // Another document's protection, or none: the bytes an update would
    // leave in place carry this one's, so the whole file is written.
    if (FDoc->GetIsEncrypted()) FIncremental = false;
    if (!source || !source->KeepsProtectionAsRead()) return nullptr;
    FIncremental = false;
    return KeepProtectionAsRead(*source);
  }
  const TgtEncryptionSettings* settings = FDoc->GetUserEncryptionSettings();
  const bool wanted = FDoc->GetIsEncrypted() || (settings && settings->FEnabled);
  if (!wanted || !settings) return nullptr;
  if (FIncremental) {
    if (TgtPDSecurityHook* decryptor = FDoc->GetDecryptor()) {
      // An update keeps the file's keys: the bytes already there stay
      // readable, and the appended objects are encrypted the same way.
      FEncrypt = [decryptor](const std::string& data, std::uint32_t number,
                             std::uint32_t generation, bool isString) {
        return decryptor->EncryptBytes(data, number, generation, isString);
      };
      FKeptDecryptor = decryptor;
      return FDoc->GetEncrypt();
    }
    // Protection cannot be added to the bytes an update leaves in place:
    // write the whole file instead.
    FIncremental = false;
  }
  if (FDoc->KeepsProtectionAsRead()) return KeepProtectionAsRead(*FDoc);
  TgtPDDictionary* trailer = FDoc->GetTrailer();
  const auto [permanentID, instanceID] = OutputFileID(*trailer);
  const TgtPDSecurityHandlers& handlers = FDoc->GetSecurityHandlers();
  if (!handlers.MakeEncryptor) throw ExUnsupportedEncryption("no security handler");
  FEncryptor = handlers.MakeEncryptor(*settings, permanentID);
  FEncrypt = [encryptor = FEncryptor.get()](const std::string& data, std::uint32_t number,
                                            std::uint32_t generation, bool) {
    return encryptor->EncryptBytes(data, number, generation);
  };
  auto ids = std::make_unique<TgtPDArray>(FDoc);
  ids->Add(std::make_unique<TgtPDString>(BytesToHex(permanentID), true));
  ids->Add(std::make_unique<TgtPDString>(BytesToHex(instanceID), true));
  trailer->SetKeyValue("ID", std::move(ids));
  // Always a new dictionary that says exactly what this save writes (an
  // old one may be direct, or carry entries of another level), always
  // indirect.
  const std::uint32_t number = FDoc->NewObjectNumber();
  auto* created = static_cast<TgtPDDictionary*>(
      FDoc->AddToCollection(FEncryptor->MakeEncryptDict(FDoc, number)));
  trailer->SetKeyValue("Encrypt", std::make_unique<TgtPDIndirectRef>(number, 0));
  return created;
}

// A whole file written with the protection it was read with: the same file
// key encrypts the new ciphertext (fresh initialisation vectors for AES),
// and the encryption dictionary goes out as read, so that both passwords
// still open the file and the level and permissions stay; the trailer's ID,
// from which older keys derive, stays too.
TgtPDDictionary* TgtPDWriter::KeepProtectionAsRead(const TgtPDBaseDoc& source) {
  TgtPDSecurityHook* decryptor = source.GetDecryptor();
  const TgtPDDictionary* original = source.GetEncryptDictionary();
  if (!decryptor || !original) return nullptr;
  FEncrypt = [decryptor](const std::string& data, std::uint32_t number, std::uint32_t generation,
                         bool isString) {
    return decryptor->EncryptBytes(data, number, generation, isString);
  };
  FKeptDecryptor = decryptor;
  const std::uint32_t number = FDoc->NewObjectNumber();
  auto copy = original->CloneDict();
  // The key length the reader took when the dictionary left it out is
  // written, so that every reader takes the same.
  const TgtEncryptionSettings& read = source.GetEncryptSettings();
  if ((read.FVersion == 2 || read.FVersion == 3) && !copy->LookUp("Length")) {
    copy->Add("Length", std::make_unique<TgtPDInteger>(read.FKeyLength * 8));
  }
  copy->SetObjNumber(number);
  copy->SetGenNumber(0);
  copy->SetIsChanged(true);
  auto* created = static_cast<TgtPDDictionary*>(FDoc->AddToCollection(std::move(copy)));
  TgtPDDictionary* trailer = FDoc->GetTrailer();
  trailer->SetKeyValue("Encrypt", std::make_unique<TgtPDIndirectRef>(number, 0));
  if (&source != FDoc) {
    if (const TgtPDBaseObject* id = source.GetTrailer()->LookUp("ID")) {
      trailer->SetKeyValue("ID", id->Clone());
    } else {
      trailer->Remove("ID");
    }
  }
  return created;
}

void TgtPDWriter::InitFull(TgtStream& stream) {
  std::string head = FDoc->GetSaveOptions().Header;
  head += "\r\n%\xE2\xE3\xCF\xD3\r\n";
  stream.Write(head);
}

void TgtPDWriter::InitIncremental(TgtStream& stream) {
  TgtBaseStream& original = *FDoc->GetReader()->GetFileStream();
  // From the header on: bytes before it are no part of the PDF, and the
  // offsets of the loaded sections (Prev) count from the header.
  auto whole = original.MakeSubStream(FDoc->GetReader()->GetXRef()->GetHeaderOffset(), 0, false);
  stream.CopyFrom(*whole);
  const std::int64_t size = original.GetSize();
  auto tail = original.MakeSubStream(std::max<std::int64_t>(0, size - 24), 24, true)->ReadAll();
  const std::size_t at = tail.find("%%EOF");
  if (at == std::string::npos) {
    FEOFBytes = "%%EOF";
  } else {
    FEOFBytes = at == 0 ? "%%EOF" : tail.substr(at);
  }
  if (FEOFBytes.find("\r\n") == std::string::npos) {
    stream.Write(std::string_view("\r\n"));
    FEOFBytes = "%%EOF\r\n";
  }
}

void TgtPDWriter::WriteFull(TgtStream& stream) {
  WriteReachable(stream, FDoc->GetDocRoot());
  WriteReachable(stream, FDoc->GetDocInfo());
  if (FEncryptDict) {
    WriteReachable(stream, FEncryptDict);  // WriteObject leaves its strings in the clear
  } else if (TgtPDDictionary* encrypt = FDoc->GetEncrypt()) {
    WriteReachable(stream, encrypt);
  }
  const std::int64_t xrefOffset = FXRef.SaveToStream(stream, false);
  WriteTrailer(stream, xrefOffset);
}

void TgtPDWriter::WriteIncremental(TgtStream& stream) {
  // Make sure the objects a save may create exist before the walk.
  FDoc->GetDocInfo();
  TgtPDCollection* collection = FDoc->GetCollection();
  if (collection) {
    for (std::size_t number = 1; number < collection->Capacity(); ++number) {
      TgtPDBaseObject* object = collection->GetObject(static_cast<std::uint32_t>(number));
      if (!object || !DeepChanged(*object)) continue;
      StopWhenCancelled();
      if (auto* streamObject = As<TgtPDStream>(object)) PrepareStream(*streamObject);
      WriteObject(stream, *object);
    }
  }
  const std::int64_t xrefOffset = FXRef.SaveToStream(stream, true);
  WriteTrailer(stream, xrefOffset);
}

void TgtPDWriter::Visit(TgtPDBaseObject& object) {
  const std::uint32_t registered = object.ObjNumber();
  // Storing equal objects once, an object gets its number when it is first
  // referred to or written, so that no number is left unused.
  FOutNumbers[registered] = FIdentical ? kNumberPending : ++FLastOutput;
  object.SetIsWritten(true);
  if (auto* stream = As<TgtPDStream>(&object)) PrepareStream(*stream);
}

void TgtPDWriter::WriteReachable(TgtStream& stream, TgtPDBaseObject* root) {
  if (!root || root->IsDirect() || AssignedNumberOf(root->ObjNumber()) != 0) return;
  struct Frame {
    TgtPDBaseObject* object;
    std::vector<TgtPDIndirectRef*> refs;
    std::size_t next = 0;
  };
  std::vector<Frame> stack;
  auto enter = [&](TgtPDBaseObject& object) {
    Visit(object);
    Frame frame{&object, {}, 0};
    CollectRefsOf(object, frame.refs);
    stack.push_back(std::move(frame));
  };
  StopWhenCancelled();
  enter(*root);
  while (!stack.empty()) {
    StopWhenCancelled();
    Frame& top = stack.back();
    if (top.next < top.refs.size()) {
      const std::uint32_t target = top.refs[top.next++]->ObjNumber();
      if (AssignedNumberOf(target) != 0) continue;
      TgtPDBaseObject* object = FDoc->GetObject(target);
      if (!object || object->IsNull()) continue;  // the reference is written as null
      object->SetValidObjNumber(top.object->ObjNumber());
      enter(*object);
      continue;
    }
    TgtPDBaseObject* done = top.object;
    stack.pop_back();
    WriteObject(stream, *done);
  }
}

void TgtPDWriter::WriteObject(TgtStream& stream, TgtPDBaseObject& object) {
  FCurrentOutput = FIncremental ? object.ObjNumber() : AssignedNumberOf(object.ObjNumber());
  FCurrentGeneration = FIncremental ? object.GenNumber() : 0;
  if (FCurrentGeneration == TgtPDBaseObject::kDirectObject) FCurrentGeneration = 0;
  FEncryptStrings = FEncrypt != nullptr && &object != FEncryptDict;
  if (FIdentical) {
    WriteOnce(stream, object);
  } else {
    object.SaveToStream(stream, false, this);
  }
  FEncryptStrings = false;
}

void TgtPDWriter::WriteOnce(TgtStream& stream, TgtPDBaseObject& object) {
  TgtMemoryStream buffer;
  object.SaveToStream(buffer, false, this);
  const std::string& bytes = buffer.Data();
  const std::size_t header = bytes.find("obj\r\n");
  if (header == std::string::npos) return;  // not an indirect object
  const std::string_view body = std::string_view(bytes).substr(header + 5);
  std::uint32_t& number = FOutNumbers[object.ObjNumber()];
  // An object referred to before it is written (a cycle) keeps the number
  // already used for it.
  const bool mayShare = number == kNumberPending && !KeepsItsIdentity(object);
  if (mayShare) {
    if (const auto earlier = FIdentical->Find(body)) {
      number = *earlier;
      return;
    }
  }
  if (number == kNumberPending) number = ++FLastOutput;
  if (mayShare) FIdentical->Remember(body, number);
  FXRef.Record(number, stream.GetPosition());
  stream.Write(FormatUnsigned(number) + " 0 obj\r\n");
  stream.Write(body);
}

std::uint32_t TgtPDWriter::BeginIndirect(TgtPDBaseObject& object, std::int64_t offset) {
  // Storing equal objects once, WriteOnce numbers and records the object
  // after seeing its bytes.
  if (FIdentical) return 0;
  const std::uint32_t number =
      FIncremental ? object.ObjNumber() : AssignedNumberOf(object.ObjNumber());
  FXRef.Record(number, offset, FIncremental ? FCurrentGeneration : 0);
  return number;
}

std::uint32_t TgtPDWriter::AssignedNumberOf(std::uint32_t objNumber) const {
  if (FIncremental) return objNumber;
  const auto found = FOutNumbers.find(objNumber);
  return found != FOutNumbers.end() ? found->second : 0;
}

std::uint32_t TgtPDWriter::OutputNumberOf(std::uint32_t objNumber) {
  if (FIncremental) return objNumber;
  const auto found = FOutNumbers.find(objNumber);
  if (found == FOutNumbers.end()) return 0;
  // Referred to before it is written: numbered now, and written under
  // this number.
  if (found->second == kNumberPending) found->second = ++FLastOutput;
  return found->second;
}

std::string TgtPDWriter::EncryptString(const std::string& value) {
  return FEncrypt(value, FCurrentOutput, FCurrentGeneration, true);
}

std::string TgtPDWriter::StreamData(TgtPDStream& stream) {
  const auto found = FStreamData.find(&stream);
  if (found == FStreamData.end()) return stream.GetEncodedData();
  std::string data = std::move(found->second);
  FStreamData.erase(found);
  return data;
}

void TgtPDWriter::PrepareStream(TgtPDStream& stream) {
  TgtPDDictionary* dict = stream.GetDict();
  if (!dict) return;
  bool malformed = false;
  const std::vector<std::string> filters = TgtPDFilterManager::FilterNames(*dict, malformed);
  const bool changed = stream.IsChanged() || DeepChanged(*dict);
  const bool decodable =
      !malformed && std::all_of(filters.begin(), filters.end(), [](const std::string& name) {
        return TgtPDFilterManager::DecodesCompletely(name);
      });
  std::string data;
  if (!filters.empty() && (stream.HasStoredData() || !changed || !decodable)) {
    // Stored bytes that still hold the stream (imported copies included),
    // an unchanged stream, or one not ours to decode (image codecs, unknown
    // filters): the stored bytes with their filters and parameters, byte
    // for byte, with any encryption of the input undone; they are encrypted
    // again below when the output is protected. Memory follows the stored
    // size.
    data = stream.GetEncodedData();
  } else if (dict->IsDict("Metadata")) {
    // Metadata stays readable as plain XML.
    data = stream.GetDecodedData();
    if (!filters.empty()) {
      dict->Remove("Filter");
      dict->Remove("DecodeParms");
    }
  } else {
    data = FlateEncode(stream.GetDecodedData());
    dict->SetKeyValue("Filter", std::make_unique<TgtPDName>("FlateDecode"));
    dict->Remove("DecodeParms");
    dict->Remove("DP");
    dict->Remove("F");
  }
  // Under the file's own protection, streams it leaves in the clear
  // (metadata when the dictionary says so) stay in the clear.
  if (FEncrypt && (!FKeptDecryptor || FKeptDecryptor->DecryptsStream(*dict))) {
    const std::uint32_t number =
        FIncremental ? stream.ObjNumber() : AssignedNumberOf(stream.ObjNumber());
    const std::uint32_t generation = FIncremental ? stream.GenNumber() : 0;
    data = FEncrypt(data, number, generation, false);
  }
  const auto* length = As<TgtPDInteger>(dict->LookupRefObj("Length"));
  if (!length || length->GetValue() != static_cast<std::int64_t>(data.size())) {
    dict->SetKeyValue("Length",
                      std::make_unique<TgtPDInteger>(static_cast<std::int64_t>(data.size())));
  }
  FStreamData[&stream] = std::move(data);
}

void TgtPDWriter::StopWhenCancelled() const {
  const TgtPDSaveCancelCheck& cancelRequested = FDoc->GetSaveOptions().CancelRequested;
  if (cancelRequested && cancelRequested()) throw ExSaveCancelled();
}

void TgtPDWriter::WriteTrailer(TgtStream& stream, std::int64_t xrefOffset) {
  TgtPDDictionary* source = FDoc->GetTrailer();
  TgtPDDictionary trailer;
  std::uint32_t size = FLastOutput + 1;
  if (FIncremental) {
    size = std::max(FXRef.HighestNumber(), FDoc->GetLastObjectNumber()) + 1;
    size = std::max<std::uint32_t>(size, static_cast<std::uint32_t>(std::max<std::int64_t>(
                                             0, source->LookUpInteger("Size", 0))));
  }
  trailer.Add("Size", std::make_unique<TgtPDInteger>(static_cast<std::int64_t>(size)));
  if (FIncremental) {
    trailer.Add("Prev",
                std::make_unique<TgtPDInteger>(FDoc->GetReader()->GetXRef()->GetStartXref()));
  }
  for (const char* key : {"Root", "Info", "Encrypt"}) {
    // An output written without protection has no encryption dictionary.
    if (std::string_view(key) == "Encrypt" && !FEncrypt) continue;
    const TgtPDBaseObject* ref = source->LookupRefObj(key);
    if (ref && ref->IsIndirectRef()) trailer.Add(key, ref->Clone());
  }
  // An update of a file whose encryption dictionary sits in its trailer
  // repeats it there (a full save has made it indirect by now).
  if (const auto* direct = As<TgtPDDictionary>(source->LookupRefObj("Encrypt"));
      direct && FEncrypt) {
    trailer.Add("Encrypt", direct->Clone());
  }
  if (const TgtPDBaseObject* id = source->LookUp("ID")) {
    // A damaged ID is replaced, unless the file key derives from it.
    trailer.Add("ID", IsSoundFileID(*id) || FEncrypt ? id->Clone() : FreshFileID());
  }
  std::string out = "trailer\r\n";
  trailer.WriteDirect(out, this);  // references renumbered; strings never encrypted here
  out += "\r\nstartxref\r\n" + FormatInteger(xrefOffset) + "\r\n" + FEOFBytes;
  stream.Write(out);
}

}  // namespace rotulix::pdf
