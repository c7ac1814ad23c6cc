#include "pdf/document/PDDocument.h"

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/NumberFormat.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDLexer.h"
#include "pdf/core/PDOutputXRef.h"
#include "pdf/core/PDReader.h"
#include "pdf/core/PDString.h"
#include "pdf/core/PDXRef.h"
#include "pdf/core/PdfFiles.h"
#include "pdf/core/Producer.h"
#include "pdf/page/PDCatalog.h"
#include "pdf/security/SecurityHandler.h"

namespace rotulix::pdf {

std::string GetPDFHeader(TgtPDVersion version) {
  return "%PDF-1." + std::to_string(static_cast<int>(version)) + "\r\n";
}

TgtPDDocument::TgtPDDocument() = default;
TgtPDDocument::~TgtPDDocument() = default;

void TgtPDDocument::LoadDocument(const std::filesystem::path& fileName) {
  CloseDocument();
  auto stream = OpenPdfFile(fileName);
  FFileName = fileName;
  LoadDocument(std::move(stream));
}

void TgtPDDocument::LoadDocument(TgtBaseStreamPtr stream) {
  CloseDocument();
  auto baseDoc = std::make_unique<TgtPDBaseDoc>();
  baseDoc->SetMaxDecodedStreamSize(FMaxDecodedStreamSize);
  baseDoc->SetSecurityHandlers(StandardSecurityHandlers());
  std::unique_ptr<TgtPDCatalog> catalog;
  try {
    baseDoc->LoadDocument(stream, FPassword);
    catalog = std::make_unique<TgtPDCatalog>(baseDoc->GetDocRoot(), baseDoc.get());
  } catch (const ExInvalidPassword&) {
    // "Required" only when none was given.
    if (FPassword.empty()) throw ExPasswordRequired();
    throw ExWrongPassword();
  } catch (...) {
    FFailedLoadWarnings = baseDoc->GetWarnings();
    throw;
  }
  // Only a file whose catalog could be read replaces what was loaded: a
  // failed load leaves the document closed, never half of the new file.
  FBaseDoc = std::move(baseDoc);
  FIsEncrypted = FBaseDoc->GetIsEncrypted();
  FCatalog = std::move(catalog);
  // Every document this library saves names it as its producer.
  if (TgtPDDictionary* info = FBaseDoc->GetDocInfo()) {
    const auto* current = As<TgtPDString>(info->LookUp("Producer"));
    if (!current || current->GetBytes() != ProducerName()) {
      info->SetKeyValue("Producer", std::make_unique<TgtPDString>(ProducerName(), false));
    }
  }
  ReadPDFVersion(*stream);
}

void TgtPDDocument::CopyToFile(const std::filesystem::path& fileName, bool saveChanges) {
  if (fileName.empty()) throw ExInvalidFileName();
  if (saveChanges) {
    SaveDocument(fileName, TgtPDSaveFlags{});
    return;
  }
  if (!FBaseDoc || !FBaseDoc->GetReader()) return;
  auto out = CreatePdfFile(fileName);
  auto whole = FBaseDoc->GetReader()->GetFileStream()->MakeSubStream(0, 0, false);
  out->CopyFrom(*whole);
  out->Flush();
}

void TgtPDDocument::NewDocument(const TgtPDRect& mediaBox) {
  const TgtPDRect box = mediaBox.IsValid() ? mediaBox : TgtPDRect(0, 0, 612, 792);
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [ " + FormatReal(box.Left()) + " " +
          FormatReal(box.Top()) + " " + FormatReal(box.Right()) + " " + FormatReal(box.Bottom()) +
          " ] /Resources << >> /Contents [ ] >>"};
  std::string bytes = "%PDF-1.4\r\n";
  std::string table = "xref\r\n0 4\r\n" + XRefLine(0, 65535, false);
  for (std::size_t i = 0; i < 3; ++i) {
    table += XRefLine(static_cast<std::int64_t>(bytes.size()), 0, true);
    bytes += std::to_string(i + 1) + " 0 obj\r\n" + objects[i] + "\r\nendobj\r\n";
  }
  const std::size_t xref = bytes.size();
  bytes += table + "trailer\r\n<< /Size 4 /Root 1 0 R >>\r\nstartxref\r\n" + std::to_string(xref) +
           "\r\n%%EOF";
  CloseDocument();
  FFileName.clear();
  LoadDocument(std::make_shared<TgtMemoryStream>(std::move(bytes)));
}

void TgtPDDocument::ReadPDFVersion(TgtBaseStream& stream) {
  // The first word of the file, up to a blank or delimiter.
  auto head = stream.MakeSubStream(0, 64, true)->ReadAll();
  std::size_t end = 0;
  while (end < head.size() && !IsPdfWhitespace(static_cast<unsigned char>(head[end])) &&
         (!IsPdfDelimiter(static_cast<unsigned char>(head[end])) || head[end] == '%' ||
          head[end] == '{' || head[end] == '}')) {
    ++end;
  }
  const std::string word = head.substr(0, end);
  std::size_t at = word.find("%PDF-1.");
  if (at == std::string::npos) {
    // Junk before the header: the header the cross-reference data counts from.
    const std::int64_t header = FBaseDoc->GetReader()->GetXRef()->GetHeaderOffset();
    if (header > 0) {
      head = stream.MakeSubStream(header, 64, true)->ReadAll();
      at = head.rfind("%PDF-1.", 0);
    }
  }
  if (at == std::string::npos || at + 7 >= head.size()) return;
  const char digit = head[at + 7];
  if (digit >= '0' && digit <= '7') FVersion = static_cast<TgtPDVersion>(digit - '0');
}

void TgtPDDocument::CloseDocument() {
  FCatalog.reset();
  FBaseDoc.reset();
  FIsEncrypted = false;
  FFailedLoadWarnings = {};
}

std::uint32_t TgtPDDocument::GetLastObjectNumber() const {
  return FBaseDoc ? FBaseDoc->GetLastObjectNumber() : 0;
}

void TgtPDDocument::SetLastObjectNumber(std::uint32_t value) {
  if (FBaseDoc) FBaseDoc->SetLastObjectNumber(value);
}

void TgtPDDocument::SaveDocument(TgtStream& stream, const TgtPDSaveFlags& flags,
                                 const TgtPDSaveCancelCheck& cancelRequested) {
  if (!FBaseDoc) return;
  TgtPDSaveOptions options;
  options.Header = GetPDFHeader(FVersion);
  options.Flags = flags;
  options.CancelRequested = cancelRequested;
  FBaseDoc->SetSaveOptions(options);
  // A file without pages is no PDF a reader can show: never written,
  // unless the caller asks to write a document as it is.
  if (FCatalog) {
    FCatalog->Update();
    if (GetPageCount() == 0 && !flags.AllowNoPages) throw ExNoPages();
  }
  FBaseDoc->SaveDocument(stream);
  // The saved document's objects are gone; so are the page wrappers over
  // them. Load the file again to go on working with it.
  FCatalog.reset();
}

void TgtPDDocument::SaveDocument(const std::filesystem::path& fileName,
                                 const TgtPDSaveFlags& flags,
                                 const TgtPDSaveCancelCheck& cancelRequested) {
  auto out = CreatePdfFile(fileName);
  try {
    SaveDocument(*out, flags, cancelRequested);
    out->Flush();
  } catch (...) {
    // Nothing half-written stays behind.
    out.reset();
    std::error_code ignored;
    std::filesystem::remove(fileName, ignored);
    throw;
  }
}

}  // namespace rotulix::pdf
