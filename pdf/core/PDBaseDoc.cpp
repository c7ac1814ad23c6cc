#include "pdf/core/PDBaseDoc.h"

#include <algorithm>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDReader.h"
#include "pdf/core/PDString.h"
#include "pdf/core/PDWriter.h"
#include "pdf/core/PDXRef.h"
#include "pdf/core/PdfFiles.h"
#include "pdf/core/Producer.h"

namespace rotulix::pdf {

TgtPDBaseDoc::TgtPDBaseDoc() = default;
TgtPDBaseDoc::~TgtPDBaseDoc() = default;

void TgtPDBaseDoc::LoadDocument(const std::filesystem::path& fileName,
                                const std::string& password) {
  LoadDocument(OpenPdfFile(fileName), password);
}

void TgtPDBaseDoc::LoadDocument(TgtBaseStreamPtr stream, const std::string& password) {
  FCollection.reset();
  FDecryptor.reset();
  FWarnings = {};
  FReader = std::make_unique<TgtPDReader>(this);
  FReader->LoadFromStream(std::move(stream));
  FTrailer = FReader->GetTrailer();
  FTrailer->SetParentDoc(this);
  FCatalogNum = 0;
  FDocInfoNum = 0;
  FSaved = false;
  PickUpEncryption(password);
  // Cross-reference data that leads to no catalog with a page tree (a Prev
  // or startxref into the wrong place, a Root that is missing or names
  // something else) is damage the offsets did not show: scan the file.
  TgtPDXRef& xref = *FReader->GetXRef();
  const bool repairedBefore = xref.WasRepaired();
  if (!HasCatalogWithPages()) xref.RepairByScan();
  // A fetch during the check may have repaired, too.
  if (xref.WasRepaired() && !repairedBefore) {
    FTrailer = FReader->GetTrailer();
    FTrailer->SetParentDoc(this);
    // Objects fetched through the damaged table may not be the file's; the
    // encryption dictionary of a protected file stays (it is never
    // encrypted, and the decryptor already holds its keys).
    if (!FIsEncrypted) {
      FCollection.reset();
      PickUpEncryption(password);
    }
  }
}

bool TgtPDBaseDoc::HasCatalogWithPages() {
  // Read straight from the file, past the collection: nothing is kept.
  TgtPDXRef& xref = *FReader->GetXRef();
  std::unique_ptr<TgtPDBaseObject> fetched;
  auto resolve = [&](const TgtPDBaseObject* value) -> const TgtPDDictionary* {
    if (!value || !value->IsIndirectRef()) return As<TgtPDDictionary>(value);
    fetched = xref.Fetch(value->ObjNumber());
    return As<TgtPDDictionary>(fetched.get());
  };
  const TgtPDDictionary* catalog = resolve(FTrailer->LookupRefObj("Root"));
  if (!catalog) return false;
  auto catalogCopy = catalog->CloneDict();
  const TgtPDDictionary* pages = resolve(catalogCopy->LookupRefObj("Pages"));
  const auto* kids = pages ? As<TgtPDArray>(pages->LookupRefObj("Kids")) : nullptr;
  if (!kids) return false;
  // Kids the table does not list at all (a Prev chain that skipped the
  // base section) are as bad as no page tree.
  for (std::size_t i = 0; i < kids->GetLength(); ++i) {
    const TgtPDBaseObject* kid = kids->GetRefObj(i);
    if (kid && kid->IsIndirectRef() && !xref.HasObject(kid->ObjNumber())) return false;
  }
  return true;
}

void TgtPDBaseDoc::PickUpEncryption(const std::string& password) {
  FIsEncrypted = false;
  TgtPDDictionary* encrypt = GetEncrypt();
  if (!encrypt) {
    // Only a missing entry or null means "not protected". Anything else
    // leaves the strings and streams unreadable, and writing them out as
    // if they were plain would lose them.
    const TgtPDBaseObject* entry = FTrailer->LookupRefObj("Encrypt");
    if (!entry || entry->IsNull()) return;
    const TgtPDBaseObject* value = FTrailer->LookUp("Encrypt");
    if (value && value->IsNull()) return;
    // An entry of the wrong kind: the handler says what it found.
    return OpenProtection(value, password);
  }
  OpenProtection(encrypt, password);
}

void TgtPDBaseDoc::OpenProtection(const TgtPDBaseObject* encrypt, const std::string& password) {
  if (!FSecurityHandlers.OpenDecryptor) throw ExUnsupportedEncryption("no security handler");
  std::unique_ptr<TgtPDSecurityHook> decryptor =
      FSecurityHandlers.OpenDecryptor(encrypt, *FTrailer, FEncryptSettings);
  FIsEncrypted = true;
  auto output = std::make_unique<TgtEncryptionSettings>();
  output->FAlgorithm = AlgorithmOf(FEncryptSettings.FLevel);
  output->FLevel = FEncryptSettings.FLevel;
  if (!decryptor->CheckPassword(*output, password)) throw ExInvalidPassword();
  FIsOwner = decryptor->IsOwner();
  FPassword = password;
  FUserEncryptionSettings = std::move(output);
  FProtectionAsRead = true;
  FDecryptor = std::move(decryptor);
  FReader->GetXRef()->SetDecryptionHook(FDecryptor.get());
  // The encryption dictionary itself is never encrypted: keep the copy
  // fetched in the clear.
}

TgtPDBaseObject* TgtPDBaseDoc::GetObject(std::uint32_t objNumber) {
  if (FCollection) {
    if (TgtPDBaseObject* held = FCollection->GetObject(objNumber)) return held;
  }
  if (objNumber == TgtPDBaseObject::kDirectObject || !FFetching.insert(objNumber).second) {
    return nullptr;
  }
  std::unique_ptr<TgtPDBaseObject> object;
  try {
    object = ReadObject(objNumber);
  } catch (...) {
    FFetching.erase(objNumber);
    throw;
  }
  FFetching.erase(objNumber);
  if (!object || object->IsError() || object->IsEOF()) return nullptr;
  object->SetObjNumber(objNumber);
  try {
    return AddToCollection(std::move(object));
  } catch (const ExInvalidObject&) {
    return nullptr;  // a number far beyond any real file
  }
}

std::unique_ptr<TgtPDBaseObject> TgtPDBaseDoc::ReadObject(std::uint32_t objNumber) {
  return FReader ? FReader->Fetch(objNumber) : nullptr;
}

TgtPDBaseObject* TgtPDBaseDoc::AddToCollection(std::unique_ptr<TgtPDBaseObject> value) {
  if (!FCollection) {
    // Sized by the table, within reason; it grows on demand beyond that.
    const std::size_t capacity = std::min<std::size_t>(
        FReader && FReader->GetXRef() ? FReader->GetXRef()->GetSize() : 0, 1u << 16);
    FCollection = std::make_unique<TgtPDCollection>(capacity);
  }
  return FCollection->Add(std::move(value));
}

bool TgtPDBaseDoc::IsObjectWritten(std::uint32_t objNumber) const {
  const TgtPDBaseObject* object = FCollection ? FCollection->GetObject(objNumber) : nullptr;
  return object && object->IsWritten();
}

std::uint32_t TgtPDBaseDoc::GetLastObjectNumber() const {
  if (FReader && FReader->GetXRef()) return FReader->GetXRef()->GetLastObjectNumber();
  return FLastObjectNumber;
}

void TgtPDBaseDoc::SetLastObjectNumber(std::uint32_t value) {
  if (FReader && FReader->GetXRef()) {
    FReader->GetXRef()->SetLastObjectNumber(value);
  } else {
    FLastObjectNumber = value;
  }
}

std::uint32_t TgtPDBaseDoc::NewObjectNumber() {
  std::uint32_t number = GetLastObjectNumber() + 1;
  // Never reuse a number already held (a file whose table under-reports).
  while (FCollection && FCollection->GetObject(number)) ++number;
  SetLastObjectNumber(number);
  return number;
}

void TgtPDBaseDoc::ForEachListedObject(const std::function<bool(std::uint32_t)>& visit) {
  const TgtPDXRef* xref = FReader ? FReader->GetXRef() : nullptr;
  if (!xref) return;
  for (std::size_t number = 1; number < xref->GetSize(); ++number) {
    const TgtPDXRefEntry* entry = xref->GetEntry(number);
    if (!entry || !entry->IsDefined() || entry->FEntryType == TgtPDXRefEntrytype::xeFree) continue;
    if (!visit(static_cast<std::uint32_t>(number))) return;
  }
}

std::uint32_t TgtPDBaseDoc::FindDictionary(
    const std::function<bool(const TgtPDDictionary&)>& wanted) {
  std::uint32_t found = 0;
  ForEachListedObject([&](std::uint32_t number) {
    try {
      const auto* dict = As<TgtPDDictionary>(GetObject(number));
      if (dict && wanted(*dict)) found = number;
    } catch (const ExPDFError&) {
      // An object that cannot be read is no candidate.
    }
    return found == 0;
  });
  return found;
}

void TgtPDBaseDoc::ReadEveryObject() {
  ForEachListedObject([this](std::uint32_t number) {
    try {
      GetObject(number);
    } catch (const ExPDFError&) {
      // Noted among the warnings where reading mends it; nothing more to do.
    }
    return true;
  });
}

TgtPDDictionary* TgtPDBaseDoc::GetDocRoot() {
  if (!FTrailer) throw ExBadRootObj();
  if (FCatalogNum == 0) {
    const TgtPDBaseObject* root = FTrailer->LookupRefObj("Root");
    if (const auto* direct = As<TgtPDDictionary>(root)) {
      // A catalog written into the trailer itself becomes an object of its
      // own, so that it can be referred to and written like any other.
      auto catalog = direct->CloneDict();
      catalog->SetObjNumber(NewObjectNumber());
      catalog->SetGenNumber(0);
      catalog->SetParentDoc(this);
      catalog->SetIsChanged(true);
      const std::uint32_t number = AddToCollection(std::move(catalog))->ObjNumber();
      FTrailer->SetKeyValue("Root", std::make_unique<TgtPDIndirectRef>(number, 0));
      root = FTrailer->LookupRefObj("Root");
    }
    FCatalogNum = root && root->IsIndirectRef() ? root->ObjNumber() : 0;
    const auto* named = As<TgtPDDictionary>(FCatalogNum ? GetObject(FCatalogNum) : nullptr);
    if (!named || !(named->IsDict("Catalog") || named->LookupRefObj("Pages"))) {
      // The trailer names no catalog: one among the file's objects serves,
      // as other readers find it.
      FCatalogNum = FindDictionary([](const TgtPDDictionary& dict) {
        return dict.IsDict("Catalog") && dict.LookupRefObj("Pages");
      });
      if (FCatalogNum == 0) throw ExBadRootObj();
      FTrailer->SetKeyValue("Root", std::make_unique<TgtPDIndirectRef>(FCatalogNum, 0));
    }
  }
  auto* catalog = As<TgtPDDictionary>(GetObject(FCatalogNum));
  if (!catalog) throw ExBadRootObj();
  if (!As<TgtPDDictionary>(catalog->LookUp("Pages"))) {
    // The catalog's page tree is missing or broken: the root of a page
    // tree among the file's objects (a "Pages" node without a parent)
    // serves. Without one there are no pages at all.
    const std::uint32_t tree = FindDictionary([](const TgtPDDictionary& dict) {
      return dict.IsDict("Pages") && !dict.LookupRefObj("Parent") &&
             dict.LookUpAs<TgtPDArray>("Kids");
    });
    if (tree == 0) throw ExNoPageTreeObj();
    catalog->SetKeyValue("Pages", std::make_unique<TgtPDIndirectRef>(tree, 0));
    catalog->SetIsChanged(true);
  }
  return catalog;
}

std::uint32_t TgtPDBaseDoc::GetDocRootNumber() {
  GetDocRoot();
  return FCatalogNum;
}

TgtPDDictionary* TgtPDBaseDoc::GetDocInfo() {
  if (!FTrailer) return nullptr;
  if (FDocInfoNum != 0) {
    if (auto* info = As<TgtPDDictionary>(GetObject(FDocInfoNum))) return info;
  }
  const TgtPDBaseObject* ref = FTrailer->LookupRefObj("Info");
  if (ref && ref->IsIndirectRef()) {
    if (auto* info = As<TgtPDDictionary>(GetObject(ref->ObjNumber()))) {
      FDocInfoNum = ref->ObjNumber();
      if (const auto* date = As<TgtPDString>(info->LookUp("CreationDate"));
          date && date->IsHexString()) {
        info->SetKeyValue("CreationDate", std::make_unique<TgtPDString>(date->GetBytes(), false));
      }
      return info;
    }
  }
  const std::uint32_t number = NewObjectNumber();
  auto info = std::make_unique<TgtPDDictionary>(this, number, 0);
  info->Add("Producer", std::make_unique<TgtPDString>(ProducerName(), false));
  FTrailer->SetKeyValue("Info", std::make_unique<TgtPDIndirectRef>(number, 0));
  FDocInfoNum = number;
  return static_cast<TgtPDDictionary*>(AddToCollection(std::move(info)));
}

TgtPDDictionary* TgtPDBaseDoc::GetEncrypt() {
  if (!FTrailer) return nullptr;
  return As<TgtPDDictionary>(FTrailer->LookUp("Encrypt"));
}

const TgtPDDictionary* TgtPDBaseDoc::GetEncryptDictionary() const {
  return FTrailer ? As<TgtPDDictionary>(FTrailer->LookUp("Encrypt")) : nullptr;
}

void TgtPDBaseDoc::GetDocID(std::string& instanceID, std::string& permanentID) const {
  instanceID.clear();
  permanentID.clear();
  const auto* id = FTrailer ? As<TgtPDArray>(FTrailer->LookUp("ID")) : nullptr;
  if (!id) return;
  if (const auto* first = As<TgtPDString>(id->Get(0))) instanceID = first->GetBytes();
  if (const auto* second = As<TgtPDString>(id->Get(1))) permanentID = second->GetBytes();
}

std::int64_t TgtPDBaseDoc::FileOffsetOf(std::uint32_t objNumber) const {
  if (objNumber == 0 || !FReader || !FReader->GetXRef()) return -1;
  const TgtPDXRefEntry* entry = FReader->GetXRef()->GetEntry(objNumber);
  if (!entry || entry->FEntryType != TgtPDXRefEntrytype::xeUnCompressed) return -1;
  return entry->FOffset;
}

void TgtPDBaseDoc::SetUserEncryptionSettings(std::unique_ptr<TgtEncryptionSettings> value) {
  if (!value) return;
  FUserEncryptionSettings = std::move(value);
  FProtectionAsRead = false;
}

TgtUserPermissions TgtPDBaseDoc::GetPermissions(TgtUserPermissions wanted) const {
  if (!FDecryptor) return wanted;
  // The owner of a document may do everything with it.
  return FIsOwner ? kAllPermissions : FDecryptor->GetPermissions(wanted);
}

void TgtPDBaseDoc::SaveDocument(TgtStream& stream) {
  {
    TgtPDWriter writer(this);
    writer.SaveDocument(stream);
  }
  FDocInfoNum = 0;
  FCollection.reset();
  FSaved = true;
}

void TgtPDBaseDoc::SaveDocument(const std::filesystem::path& fileName) {
  auto out = CreatePdfFile(fileName);
  SaveDocument(*out);
  out->Flush();
}

}  // namespace rotulix::pdf
