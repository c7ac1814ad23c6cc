// Importing listed pages of another document: InsertPagesFrom and
// AppendPagesFrom, with the page lists they read (GetPages).
#include <string_view>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/FacadeExceptions.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/PageRange.h"
#include "pdf/page/PDPageInsertFlags.h"

namespace rotulix::pdf {

namespace fs = std::filesystem;

namespace {

// The document an empty facade starts from before pages are appended: one
// page, deleted again at once.
constexpr std::string_view kSkeleton =
    "%PDF-1.4\r\n1 0 obj\r\n<</Type /Catalog/Pages 2 0 R>>\r\nendobj\r\n2 0 obj\r\n<</Type "
    "/Pages/Kids [3 0 R]                       /Count 1>>\r\nendobj\r\n3 0 obj\r\n<</Type "
    "/Page/Parent 2 0 R>>\r\nendobj\r\nxref\r\n0 4\r\n0000000000 65535 f\r\n0000000010 00000 "
    "n\r\n0000000059 00000 n\r\n0000000138 00000 n\r\ntrailer\r\n<</Size 4/Root 1 0 "
    "R>>\r\nstartxref\r\n185\r\n%%EOF";

}  // namespace

// Expects FPDDoc to be set, which both InsertPagesFrom overloads check first. Pages are imported
// one at a time in list order, and the position moves on by one with each. With insertAfterPage 3
// and the list 2, 5, page 2 is inserted with position 3 and page 5 with position 4, so the second
// lands behind the first.
void TgtPDFDocument::InsertPagesFromDocument(TgtPDDocument& source, const std::string& pages,
                                             int insertAfterPage) {
  const std::vector<int> numbers = GetPages(pages, source.GetPageCount());
  const auto total = static_cast<int>(numbers.size());
  for (int i = 0; i < total; ++i) {
    FPDDoc->InsertPages(insertAfterPage + i, source, numbers[static_cast<std::size_t>(i)], 1,
                        kInsertThreads);
    // Reported after the import, so the count runs from 1 to total. An empty list reports nothing.
    OperationProgress(TgtOperation::opInsert, i + 1, total);
  }
}

void TgtPDFDocument::AppendPagesFromDocument(TgtPDDocument& source, const std::string& pageRange) {
  const std::vector<int> numbers = GetPages(pageRange, source.GetPageCount());
  const auto total = static_cast<int>(numbers.size());
  // Each run of consecutive pages is one import, so that what its pages
  // share (fonts, images) is copied once and shared by the copies.
  for (int i = 0; i < total;) {
    // A run grows while each number is exactly one above the last. The list 2, 3, 4, 7 gives a run
    // of 3 starting at page 2, then a run of 1 at page 7. A repeated or descending number starts a
    // new run. The run is at least 1, so the outer loop always moves on.
    int run = 1;
    while (i + run < total && numbers[static_cast<std::size_t>(i + run)] ==
                                  numbers[static_cast<std::size_t>(i)] + run) {
      ++run;
    }
    FPDDoc->AppendPages(source, numbers[static_cast<std::size_t>(i)], run, kInsertThreads);
    // Progress still counts pages, not imports: a first run of 3 out of 4 pages reports 1, 2 and 3
    // together once the whole run is in.
    for (int done = 0; done < run; ++done) {
      OperationProgress(TgtOperation::opAppend, i + done + 1, total);
    }
    i += run;
  }
}

int TgtPDFDocument::AppendPageCopies(int firstPage, int numOfPages) {
  return FPDDoc ? FPDDoc->AppendPageCopies(firstPage, numOfPages) : 0;
}

// The loaded file is owned by FInsertDocObjList, so it outlives this call.
void TgtPDFDocument::InsertPagesFrom(const fs::path& fileName, const std::string& pages,
                                     int insertAfterPage) {
  if (!FPDDoc) return;
  StatusMessage("Inserting Pages...");
  FInsertDocObjList.push_back(std::make_unique<TgtPDDocument>());
  TgtPDDocument& source = *FInsertDocObjList.back();
  source.LoadDocument(fileName);
  InsertPagesFromDocument(source, pages, insertAfterPage);
}

// Here the source belongs to the caller and is not put in any list.
void TgtPDFDocument::InsertPagesFrom(TgtPDFDocument& document, const std::string& pages,
                                     int insertAfterPage) {
  if (!FPDDoc || !document.FPDDoc) return;
  StatusMessage("Inserting Pages...");
  InsertPagesFromDocument(*document.FPDDoc, pages, insertAfterPage);
}

// The skeleton is loaded before FPDDoc is tested, because a facade with nothing loaded may have no
// document until then.
void TgtPDFDocument::AppendPagesFrom(TgtPDFDocument& document, const std::string& pageRange) {
  if (!FIsLoaded) {
    TgtMemoryStream skeleton;
    skeleton.Write(kSkeleton);
    LoadFromStream(skeleton, {});
    FPDDoc->DeletePage(1);
  }
  if (!FPDDoc || !document.FPDDoc) return;
  StatusMessage("Appending Pages...");
  AppendPagesFromDocument(*document.FPDDoc, pageRange);
}

// Unlike the overload taking a facade, this one builds no skeleton: without a document it returns
// before the file is opened. The source is kept in FAppendPagesObjList.
void TgtPDFDocument::AppendPagesFrom(const fs::path& fileName, const std::string& pageRange) {
  if (!FPDDoc) return;
  StatusMessage("Appending Pages...");
  FAppendPagesObjList.push_back(std::make_unique<TgtPDDocument>());
  TgtPDDocument& source = *FAppendPagesObjList.back();
  source.LoadDocument(fileName);
  AppendPagesFromDocument(source, pageRange);
}

}  // namespace rotulix::pdf
