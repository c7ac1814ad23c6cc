/*
 * Finds where a file's cross-reference data starts by searching its text from the end.
 * FindStartXref looks for the keyword in the tail, then in windows further back, and reads the
 * number after the occurrence nearest the end. When that gives no positive number,
 * FindLastXrefKeyword searches the tail alone. Nothing is kept between calls, and window positions
 * are turned back into offsets from the start of the stream.
 */
#include "pdf/core/StartXref.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

namespace {

constexpr std::int64_t kTailSize = 1024;
constexpr std::int64_t kWindowStep = 994;  // windows overlap by 30 bytes
constexpr std::string_view kKeyword = "startxref";

std::string ReadWindow(TgtBaseStream& file, std::int64_t start, std::int64_t length) {
  auto window = file.MakeSubStream(std::max<std::int64_t>(0, start), length, true);
  return window->ReadAll();
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Position of the last whole-word "startxref" in text, or npos.
std::size_t LastWholeWord(std::string_view text) {
  std::size_t at = text.rfind(kKeyword);
  while (at != std::string_view::npos) {
    const bool before = at > 0 && IsWordChar(text[at - 1]);
    const std::size_t end = at + kKeyword.size();
    const bool after = end < text.size() && IsWordChar(text[end]);
    if (!before && !after) return at;
    // At position 0 there is nothing further left; at - 1 would wrap round to npos and find the
    // same match again without end.
    if (at == 0) break;
    at = text.rfind(kKeyword, at - 1);
  }
  return std::string_view::npos;
}

// The number on the line after the keyword; 0 when there is none.
std::int64_t NumberAfter(TgtBaseStream& file, std::int64_t keywordOffset) {
  const std::string text = ReadWindow(file, keywordOffset + kKeyword.size(), 64);
  std::size_t i = 0;
  while (i < text.size() && (text[i] == 0 || text[i] == 9 || text[i] == 10 || text[i] == 13 ||
                             text[i] == 32)) {
    ++i;
  }
  std::size_t end = i;
  while (end < text.size() && text[end] != 0 && text[end] != 9 && text[end] != 10 &&
         text[end] != 13) {
    ++end;
  }
  std::string line = text.substr(i, end - i);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  // The whole line must be digits once trailing blanks are gone: "1234 " gives 1234, but "1234 x"
  // gives 0.
  if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos) return 0;
  // Fifteen digits fit easily in 64 bits, so strtoll below cannot overflow.
  if (line.size() > 15) return 0;
  return std::strtoll(line.c_str(), nullptr, 10);
}

}  // namespace

std::int64_t FindLastXrefKeyword(TgtBaseStream& file) {
  const std::int64_t size = file.GetSize();
  const std::int64_t start = std::max<std::int64_t>(0, size - kTailSize);
  const std::string tail = ReadWindow(file, start, kTailSize);
  const std::size_t at = tail.find("xref");
  return at == std::string::npos ? -1 : start + static_cast<std::int64_t>(at);
}

std::int64_t FindStartXref(TgtBaseStream& file) {
  const std::int64_t size = file.GetSize();
  if (size <= 0) throw ExInvalidPDFFile();
  std::int64_t keyword = -1;
  const std::int64_t tailStart = std::max<std::int64_t>(0, size - kTailSize);
  const std::string tail = ReadWindow(file, tailStart, kTailSize);
  if (const std::size_t at = LastWholeWord(tail); at != std::string_view::npos) {
    keyword = tailStart + static_cast<std::int64_t>(at);
  } else if (tail.size() > 1022) {
    // Steps back about a million bytes at most (994 * 1024). In a file of 5000 bytes the tail
    // starts at 3976 and these windows at 3012, 2018, 1024, 30 and 0.
    for (std::int64_t i = 2; i <= 1024 && keyword < 0; ++i) {
      // The last window starts at the file's first byte, so a short file
      // with a long tail of garbage is searched whole.
      const std::int64_t start = std::max<std::int64_t>(0, size - kWindowStep * i);
      const std::string window = ReadWindow(file, start, kTailSize);
      if (const std::size_t at = LastWholeWord(window); at != std::string_view::npos) {
        keyword = start + static_cast<std::int64_t>(at);
      }
      if (start == 0) break;
    }
  }
  const std::int64_t offset = keyword >= 0 ? NumberAfter(file, keyword) : 0;
  if (offset > 0) return offset;
  // Turns the -1 for "not found" into 0, so callers get no negative offset.
  return std::max<std::int64_t>(0, FindLastXrefKeyword(file));
}

}  // namespace rotulix::pdf
