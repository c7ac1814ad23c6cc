// Merging whole documents into a facade: lists of files, and lists of
// streams and facade documents. The outline merge is in
// CustomPDFDocumentMergeOutlines.cpp, page-list imports in
// CustomPDFDocumentMergePages.cpp.
#include <stdexcept>
#include <string>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/FirstDocumentParts.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/page/PDPageInsertFlags.h"

namespace rotulix::pdf {

namespace fs = std::filesystem;

namespace {

// Merges whole documents into the facade by walking the list from its last entry to its first and
// putting each one's pages in front of those already there, so the result reads in list order. A
// facade with nothing loaded first takes the last entry as its base document; a loaded one keeps
// its own pages behind all merged ones. Sources opened here are kept in FMergeObjectList, and the
// moIncludeOutlines option passes each to MergeOutlineOf after its pages are in.
std::string MergingFileMessage(const std::string& name) {
  return "Merging File: " + name;
}

std::string MergedMessage(std::size_t count) {
  return std::to_string(count) + " documents merged successfully";
}

// What reading entry index of an empty list meets.
[[noreturn]] void ThrowListIndex(long index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

// A facade whose password handler gave up has loaded nothing; merging on
// would drop the file's pages without a word.
void RequireLoaded(bool loaded) {
  if (!loaded) throw ExPasswordRequired();
}

}  // namespace

void TgtPDFDocument::InsertAllPagesInFront(TgtPDFDocument& source) {
  if (!source.FPDDoc || !FPDDoc) return;
  FPDDoc->InsertPages(0, *source.FPDDoc, 1, source.GetPageCount(), kInsertThreads);
}

void TgtPDFDocument::TakeOverDocument(TgtPDFDocument& other) {
  if (!other.FPDDoc) return;
  FPDDoc = other.FPDDoc;
  FIsLoaded = true;
}

void TgtPDFDocument::MergeDocs(const std::vector<fs::path>& docList) {
  const auto count = static_cast<int>(docList.size());
  if (!FPDDoc) FPDDoc = std::make_shared<TgtPDDocument>();
  int first = 1;
  if (!FIsLoaded) {
    if (docList.empty()) ThrowListIndex(-1);
    FMergeFileName = docList.back();
    RequireLoaded(LoadFromFile(docList.back(), {}));
    first = 2;
    // Its named destinations give way to the first file's at the end; its
    // own links keep their pages.
    if (count > 1) MakeLinkDestinationsExplicit(*FPDDoc);
  }
  if (OnStatusMessage) {
    if (docList.empty()) ThrowListIndex(0);
    StatusMessage(MergingFileMessage(docList.front().filename().string()));
  }
  OperationProgress(TgtOperation::opMerge, 1, count);

  for (int li = count - first; li >= 0; --li) {
    const fs::path& fileName = docList[static_cast<std::size_t>(li)];
    StatusMessage(MergingFileMessage(fileName.filename().string()));
    // Listed before it loads: a failed load leaves it in the list as well.
    FMergeObjectList.push_back(std::make_unique<TgtPDFDocument>());
    TgtPDFDocument& tempDoc = *FMergeObjectList.back();
    tempDoc.OnPassword = OnPassword;
    FMergeFileName = fileName;
    RequireLoaded(tempDoc.LoadFromFile(fileName, {}));
    const int pageCountBefore = GetPageCount();
    InsertAllPagesInFront(tempDoc);
    if (FMergeOptions & moIncludeOutlines) {
      MergeOutlineOf(tempDoc, tempDoc.GetFileName(), pageCountBefore);
    }
    // The merged document reads as the first file with the others' pages
    // after it: its outline and named destinations are the first file's.
    if (li == 0 && first == 2 && tempDoc.FPDDoc) {
      KeepFirstDocumentParts(*FPDDoc, *tempDoc.FPDDoc, GetPageCount() - pageCountBefore,
                             !(FMergeOptions & moIncludeOutlines));
    }
    OperationProgress(TgtOperation::opMerge, li + 1, count);
  }
  StatusMessage(MergedMessage(docList.size()));
}

void TgtPDFDocument::MergeDocs(const std::vector<TgtMergeItem>& docList) {
  const auto count = static_cast<int>(docList.size());
  if (!FPDDoc) FPDDoc = std::make_shared<TgtPDDocument>();
  int first = 1;
  if (!FIsLoaded) {
    if (docList.empty()) ThrowListIndex(-1);
    const TgtMergeItem& base = docList.back();
    if (auto* const* stream = std::get_if<TgtStream*>(&base); stream && *stream) {
      FMergeFileName.clear();
      RequireLoaded(LoadFromStream(**stream, {}));
      first = 2;
    } else if (auto* const* document = std::get_if<TgtPDFDocument*>(&base); document && *document) {
      TakeOverDocument(**document);
      first = 2;
    }
  }
  if (OnStatusMessage) {
    if (docList.empty()) ThrowListIndex(0);
    StatusMessage(MergingFileMessage({}));
  }
  OperationProgress(TgtOperation::opMerge, 1, count);

  for (int li = count - first; li >= 0; --li) {
    const TgtMergeItem& item = docList[static_cast<std::size_t>(li)];
    StatusMessage(MergingFileMessage({}));
    FMergeObjectList.push_back(std::make_unique<TgtPDFDocument>());
    TgtPDFDocument& tempDoc = *FMergeObjectList.back();
    tempDoc.OnPassword = OnPassword;
    FMergeFileName.clear();
    const int pageCountBefore = GetPageCount();
    if (auto* const* stream = std::get_if<TgtStream*>(&item); stream && *stream) {
      RequireLoaded(tempDoc.LoadFromStream(**stream, {}));
    } else if (auto* const* document = std::get_if<TgtPDFDocument*>(&item); document && *document) {
      if (!FIsLoaded) {
        TakeOverDocument(**document);
      } else {
        InsertAllPagesInFront(**document);
      }
    }
    if (tempDoc.IsLoaded()) {
      if (!FIsLoaded) {
        TakeOverDocument(tempDoc);
      } else {
        InsertAllPagesInFront(tempDoc);
      }
    }
    if (FMergeOptions & moIncludeOutlines) MergeOutlineOf(tempDoc, {}, pageCountBefore);
    OperationProgress(TgtOperation::opMerge, li + 1, count);
  }
  StatusMessage(MergedMessage(docList.size()));
}

}  // namespace rotulix::pdf
