/*
 * Expands a textual page range into page numbers. GetPages splits the text into items, reads each
 * as one page or a first-last pair, and checks it against the page count. The first bad item
 * throws, so a caller gets either the complete list or an exception.
 */
#include "pdf/facade/PageRange.h"

#include <charconv>
#include <optional>

namespace rotulix::pdf {

namespace {

// NUL is not a blank: it ends the text in CommaTextItems instead of being skipped.
bool IsBlank(char c) {
  return c >= 1 && c <= ' ';
}

// The items of a comma text: separated by commas and by blanks and control
// characters; a double-quoted item keeps its commas and blanks ("" inside
// stands for one quote). An empty item between two commas is kept.
std::vector<std::string> CommaTextItems(std::string_view text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  skipBlanks();
  while (i < text.size() && text[i] != '\0') {
    std::string item;
    if (text[i] == '"') {
      ++i;
      // A quoted item without its closing quote runs to the end of the text.
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            item.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item.push_back(text[i++]);
      }
    } else {
      while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ' && text[i] != ',') {
        item.push_back(text[i++]);
      }
    }
    items.push_back(std::move(item));
    skipBlanks();
    if (i < text.size() && text[i] == ',') {
      // A comma as the very last character adds an empty item, so "1," gives "1" and "", and
      // GetPages rejects the range.
      if (i + 1 == text.size()) items.emplace_back();
      ++i;
      skipBlanks();
    }
  }
  return items;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

std::optional<int> ParseInteger(std::string_view text) {
  // std::from_chars takes no plus sign but does take a minus, so the one is stripped and the other
  // refused. Trailing characters, as in "12a", and values too large for int also give nullopt.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '-') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

[[noreturn]] void InvalidRange(std::string_view text) {
  throw EInvalidPageError("Invalid page range (" + std::string(text) + ")");
}

}  // namespace

TgtPageNumbers GetPages(std::string_view pageRange, int pageCount) {
  // With a pageCount of 0 an empty range becomes "1-0", which throws below because first exceeds
  // last.
  const std::string range =
      pageRange.empty() ? "1-" + std::to_string(pageCount) : std::string(pageRange);
  TgtPageNumbers pages;
  for (const std::string& item : CommaTextItems(range)) {
    // The first dash splits the item, so "-3" means pages 1 to 3, not a negative number, and in a
    // document of 5 pages "3-" gives 3, 4, 5.
    const std::size_t dash = item.find('-');
    if (dash == std::string::npos) {
      const std::optional<int> page = ParseInteger(item);
      if (!page) InvalidRange(range);
      if (*page < 1 || *page > pageCount) {
        throw EInvalidPageError("Invalid page number (" + std::to_string(*page) + ")");
      }
      pages.push_back(*page);
      continue;
    }
    // Blanks around the dash survive just in a quoted item; unquoted, 2 - 4 splits into three
    // items, and the lone dash names the whole document.
    std::string_view left = Trim(std::string_view(item).substr(0, dash));
    std::string_view right = Trim(std::string_view(item).substr(dash + 1));
    // Kept in a named string because the view chosen for last may point into it.
    const std::string count = std::to_string(pageCount);
    const std::optional<int> first = ParseInteger(left.empty() ? "1" : left);
    const std::optional<int> last = ParseInteger(right.empty() ? std::string_view(count) : right);
    if (!first || !last) InvalidRange(range);
    if (*first < 1 || *first > *last || *last > pageCount) InvalidRange(item);
    for (int page = *first; page <= *last; ++page) pages.push_back(page);
  }
  return pages;
}

}  // namespace rotulix::pdf
