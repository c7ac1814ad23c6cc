// Saving a facade document: to a stream, to a new file, and back over the
// file or stream it was loaded from.
#include "pdf/bytes/FileStream.h"
#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PdfFiles.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/FacadeExceptions.h"
#include "pdf/facade/PDFDocument.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopOpen.h"

namespace rotulix::pdf {

namespace fs = std::filesystem;

namespace {

TgtPDSaveFlags FlagsFor(bool incremental, bool storeIdenticalObjectsOnce) {
  TgtPDSaveFlags flags;
  flags.Incremental = incremental;
  flags.Full = !incremental;
  flags.StoreIdenticalObjectsOnce = storeIdenticalObjectsOnce;
  return flags;
}

}  // namespace

void TgtPDFDocument::SaveDoc(TgtStream& stream, bool incremental) {
  if (!FPDDoc) return;
  // No settings dialog exists: a save always goes ahead.
  StatusMessage("Saving File " + FOutputFilename.string());
  Authorize(false);
  HandOverPermissions();
  try {
    FPDDoc->SaveDocument(stream, FlagsFor(incremental, FStoreIdenticalObjectsOnce),
                         FSaveCancelCheck);
  } catch (...) {
    // Part of the document may already be written (its objects renumbered
    // for the output): like a finished save, it must be loaded again.
    FIsLoaded = false;
    throw;
  }
  FIsLoaded = false;
  FreeSourceDocuments();
  StatusMessage("Save Complete");
}

void TgtPDFDocument::SaveToStream(TgtStream& stream, bool incremental) {
  SaveDoc(stream, incremental);
}

void TgtPDFDocument::SaveToFile(const fs::path& fileName, bool incremental, bool autoReload) {
  std::unique_ptr<TgtFileStream> output;
  try {
    output = CreatePdfFile(fileName);
  } catch (const ExPDFError& error) {
    throw EFileOpenError(error.what());
  }
  FOutputFilename = fileName;
  try {
    SaveDoc(*output, incremental);
    output->Flush();
  } catch (...) {
    // Nothing half-written stays behind.
    output.reset();
    std::error_code ignored;
    fs::remove(fileName, ignored);
    throw;
  }
  output.reset();  // closed before anything opens or reloads the file
  if (FOpenAfterSave) {
    if (OnOpenFile) {
      OnOpenFile(fileName);
    } else {
      platform::OpenWithDesktop(fileName);
    }
  }
  if (autoReload) {
    Reset();
    LoadFromFile(fileName, {});
  }
}

void TgtPDFDocument::SaveChanges(bool autoReload) {
  if (!FFilename.empty()) {
    SaveChangesToFile(autoReload);
  } else if (FStream && autoReload) {
    SaveChangesToStream();
  }
}

void TgtPDFDocument::SaveChangesToFile(bool autoReload) {
  const fs::path fileName = FFilename;
  const bool showSetupDialog = FShowSetupDialog;
  FShowSetupDialog = false;
  // The new document is written into memory while the source file is still
  // open and readable, then replaces the file in one rename, so a failure
  // leaves the old file whole.
  TgtMemoryStream memory;
  SaveToStream(memory, false);
  Reset();
  platform::WriteFileAtomically(fileName, [&memory](const fs::path& temporary) {
    auto out = CreatePdfFile(temporary);
    out->Write(memory.Data());
    out->Flush();
  });
  if (autoReload) LoadFromFile(fileName, {});
  FShowSetupDialog = showSetupDialog;
}

void TgtPDFDocument::SaveChangesToStream() {
  const bool showSetupDialog = FShowSetupDialog;
  FStream->Reset();
  TgtMemoryStream memory;
  SaveToStream(memory, false);
  Reset();
  memory.Reset();
  LoadFromStream(memory, {});
  FShowSetupDialog = showSetupDialog;
}

}  // namespace rotulix::pdf
