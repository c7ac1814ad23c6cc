#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"

namespace rotulix::test {

// What qpdf and poppler make of a PDF file: the outside judges of what
// Rotulix writes. A password of "" means none.

inline std::string PasswordOption(const std::string& flag, const std::string& password) {
  return password.empty() ? std::string() : flag + ShellQuote(password) + " ";
}

// Text of a PDF file as pdftotext reads it, or "" when it cannot.
inline std::string TextOf(const std::string& path, const std::string& password = "") {
  return RunCommand("pdftotext -q " + PasswordOption("-upw ", password) + ShellQuote(path) +
                    " - 2>/dev/null")
      .output;
}

// The text of each page, in order.
inline std::vector<std::string> PageTexts(const std::string& path,
                                          const std::string& password = "") {
  std::vector<std::string> pages;
  std::istringstream in(TextOf(path, password));
  std::string page;
  while (std::getline(in, page, '\f')) pages.push_back(page);
  return pages;
}

inline bool QpdfAccepts(const std::string& path, const std::string& password = "") {
  return RunCommand("qpdf --check " + PasswordOption("--password=", password) + ShellQuote(path) +
                    " >/dev/null 2>&1")
             .exitCode == 0;
}

// The page count qpdf reads, or -1 when it cannot.
inline int QpdfPageCount(const std::string& path, const std::string& password = "") {
  const auto result = RunCommand("qpdf --show-npages " + PasswordOption("--password=", password) +
                                 ShellQuote(path) + " 2>/dev/null");
  return result.output.empty() ? -1 : std::stoi(result.output);
}

// One field of the document information as pdfinfo reads it ("Title",
// "Author", ...), or "" when it is absent.
inline std::string PdfInfoField(const std::string& path, const std::string& field) {
  std::istringstream in(RunCommand("pdfinfo " + ShellQuote(path) + " 2>/dev/null").output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field + ":", 0) != 0) continue;
    const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
    return value == std::string::npos ? std::string() : line.substr(value);
  }
  return {};
}

}  // namespace rotulix::test
