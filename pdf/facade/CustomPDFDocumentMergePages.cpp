// Importing listed pages of another document: InsertPagesFrom and
// AppendPagesFrom, with the page lists they read.
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "pdf/core/MemoryStream.h"
#include "pdf/core/PDDocument.h"
#include "pdf/facade/CustomPDFDocument.h"
#include "pdf/facade/FacadeExceptions.h"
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

bool IsSeparator(char c) {
  return c == ',' || static_cast<unsigned char>(c) <= ' ';
}

// Items of a comma text: separated by commas, blanks and control
// characters; double quotes group anything (a doubled quote inside stands
// for one).
std::vector<std::string> CommaTextItems(std::string_view text) {
  std::vector<std::string> items;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsSeparator(text[at])) ++at;
    if (at >= text.size()) break;
    std::string item;
    if (text[at] == '"') {
      for (++at; at < text.size(); ++at) {
        if (text[at] != '"') {
          item.push_back(text[at]);
        } else if (at + 1 < text.size() && text[at + 1] == '"') {
          item.push_back('"');
          ++at;
        } else {
          ++at;
          break;
        }
      }
      while (at < text.size() && !IsSeparator(text[at])) item.push_back(text[at++]);
    } else {
      while (at < text.size() && !IsSeparator(text[at])) item.push_back(text[at++]);
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

std::optional<long long> IntegerOf(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

[[noreturn]] void ThrowInvalidRange(std::string_view text) {
  // The text comes from outside: long lists are not repeated whole.
  constexpr std::size_t kShown = 64;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  throw EInvalidPageError("Invalid page range (" + shown + ")");
}

// The page numbers a page list names, in its order, duplicates kept: "3",
// "1,3-5", "2-" (to the last page), "-2" (from the first); an empty list
// names every page. Every number must lie within 1..pageCount.
//
// Kept private to the merge for now; the stamping operations read the same
// lists.
//
// A document's "Count" comes from the file; a list longer than any real
// document is refused rather than spelt out.
constexpr std::size_t kMaxListedPages = 1'000'000;

std::vector<int> PageListOf(const std::string& pages, int pageCount) {
  const std::string range = pages.empty() ? "1-" + std::to_string(pageCount) : pages;
  std::vector<int> numbers;
  for (const std::string& item : CommaTextItems(range)) {
    const std::size_t dash = item.find('-');
    if (dash == std::string::npos) {
      const auto number = IntegerOf(item);
      if (!number) ThrowInvalidRange(range);
      if (*number < 1 || *number > pageCount) {
        throw EInvalidPageError("Invalid page number (" + std::to_string(*number) + ")");
      }
      if (numbers.size() >= kMaxListedPages) ThrowInvalidRange(range);
      numbers.push_back(static_cast<int>(*number));
      continue;
    }
    const std::string_view left = Trimmed(std::string_view(item).substr(0, dash));
    const std::string_view right = Trimmed(std::string_view(item).substr(dash + 1));
    const auto from = left.empty() ? std::optional<long long>(1) : IntegerOf(left);
    const auto to = right.empty() ? std::optional<long long>(pageCount) : IntegerOf(right);
    if (!from || !to) ThrowInvalidRange(range);
    if (*from < 1 || *from > *to || *to > pageCount) ThrowInvalidRange(item);
    if (static_cast<unsigned long long>(*to - *from) >= kMaxListedPages - numbers.size()) {
      ThrowInvalidRange(item);
    }
    for (long long number = *from; number <= *to; ++number) {
      numbers.push_back(static_cast<int>(number));
    }
  }
  return numbers;
}

}  // namespace

void TgtCustomPDFDocument::InsertPagesFromDocument(TgtPDDocument& source, const std::string& pages,
                                                   int insertAfterPage) {
  const std::vector<int> numbers = PageListOf(pages, source.GetPageCount());
  const auto total = static_cast<int>(numbers.size());
  for (int i = 0; i < total; ++i) {
    FPDDoc->InsertPages(insertAfterPage + i, source, numbers[static_cast<std::size_t>(i)], 1,
                        kInsertThreads);
    OperationProgress(TgtOperation::opInsert, i + 1, total);
  }
}

void TgtCustomPDFDocument::AppendPagesFromDocument(TgtPDDocument& source,
                                                   const std::string& pageRange) {
  const std::vector<int> numbers = PageListOf(pageRange, source.GetPageCount());
  const auto total = static_cast<int>(numbers.size());
  for (int i = 0; i < total; ++i) {
    FPDDoc->AppendPages(source, numbers[static_cast<std::size_t>(i)], 1, kInsertThreads);
    OperationProgress(TgtOperation::opAppend, i + 1, total);
  }
}

void TgtCustomPDFDocument::InsertPagesFrom(const fs::path& fileName, const std::string& pages,
                                           int insertAfterPage) {
  if (!FPDDoc) return;
  StatusMessage("Inserting Pages...");
  FInsertDocObjList.push_back(std::make_unique<TgtPDDocument>());
  TgtPDDocument& source = *FInsertDocObjList.back();
  source.LoadDocument(fileName);
  InsertPagesFromDocument(source, pages, insertAfterPage);
}

void TgtCustomPDFDocument::InsertPagesFrom(TgtCustomPDFDocument& document, const std::string& pages,
                                           int insertAfterPage) {
  if (!FPDDoc || !document.FPDDoc) return;
  StatusMessage("Inserting Pages...");
  InsertPagesFromDocument(*document.FPDDoc, pages, insertAfterPage);
}

void TgtCustomPDFDocument::AppendPagesFrom(TgtCustomPDFDocument& document,
                                           const std::string& pageRange) {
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

void TgtCustomPDFDocument::AppendPagesFrom(const fs::path& fileName, const std::string& pageRange) {
  if (!FPDDoc) return;
  StatusMessage("Appending Pages...");
  FAppendPagesObjList.push_back(std::make_unique<TgtPDDocument>());
  TgtPDDocument& source = *FAppendPagesObjList.back();
  source.LoadDocument(fileName);
  AppendPagesFromDocument(source, pageRange);
}

}  // namespace rotulix::pdf
