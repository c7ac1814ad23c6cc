#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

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
// One string of qpdf's printed objects at text[at], hex (<…>) or literal
// ((…), which qpdf prints when most bytes are printable), as lowercase hex
// digits of its bytes; at moves past it. Empty when no string starts there.
inline std::string PrintedStringAsHex(const std::string& text, std::size_t& at) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string bytes;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size()) return {};
  if (text[at] == '<') {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) return {};
    std::string hex = text.substr(at + 1, end - at - 1);
    at = end + 1;
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
  }
  if (text[at] != '(') return {};
  for (++at; at < text.size() && text[at] != ')'; ++at) {
    if (text[at] != '\\' || at + 1 >= text.size()) {
      bytes.push_back(text[at]);
      continue;
    }
    const char escaped = text[++at];
    if (escaped >= '0' && escaped <= '7') {
      int value = 0;
      for (int digits = 0; digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7';
           ++digits, ++at) {
        value = value * 8 + (text[at] - '0');
      }
      --at;
      bytes.push_back(static_cast<char>(value));
      continue;
    }
    static const std::string kNamed = "nrtbf";
    static const std::string kMeant = "\n\r\t\b\f";
    const std::size_t named = kNamed.find(escaped);
    bytes.push_back(named == std::string::npos ? escaped : kMeant[named]);
  }
  ++at;
  std::string hex;
  for (const unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return hex;
}

// The two strings of a file's trailer /ID as qpdf reads them, in lowercase
// hex; empty strings when it has none.
inline std::pair<std::string, std::string> TrailerID(const std::string& path,
                                                     const std::string& password = "") {
  const std::string trailer =
      RunCommand("qpdf --show-object=trailer " + PasswordOption("--password=", password) +
                 ShellQuote(path) + " 2>/dev/null")
          .output;
  std::size_t at = trailer.find("/ID [");
  if (at == std::string::npos) return {};
  at += 5;
  std::string permanent = PrintedStringAsHex(trailer, at);
  std::string instance = PrintedStringAsHex(trailer, at);
  return {permanent, instance};
}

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

namespace rotulix::test {

// A word pdftotext finds on a page, with its box in points from the
// top-left corner of the page as displayed (crop box, rotation applied).
struct WordBox {
  std::string word;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words of one page (1-based) as pdftotext -bbox reads them.
inline std::vector<WordBox> WordBoxes(const std::string& path, int page,
                                      const std::string& password = "") {
  const std::string n = std::to_string(page);
  const std::string html =
      RunCommand("pdftotext -q -bbox -cropbox -f " + n + " -l " + n + " " +
                 PasswordOption("-upw ", password) + ShellQuote(path) + " - 2>/dev/null")
          .output;
  std::vector<WordBox> words;
  std::size_t at = 0;
  while ((at = html.find("<word ", at)) != std::string::npos) {
    const std::size_t close = html.find('>', at);
    const std::size_t end = html.find("</word>", close);
    if (close == std::string::npos || end == std::string::npos) break;
    const std::string attributes = html.substr(at, close - at);
    const auto number = [&](const std::string& name) {
      const std::size_t p = attributes.find(name + "=\"");
      if (p == std::string::npos) return 0.0;
      // Read with a decimal point whatever the process's locale.
      double value = 0;
      const char* start = attributes.data() + p + name.size() + 2;
      std::from_chars(start, attributes.data() + attributes.size(), value);
      return value;
    };
    words.push_back({html.substr(close + 1, end - close - 1), number("xMin"), number("yMin"),
                     number("xMax"), number("yMax")});
    at = end;
  }
  return words;
}

// A page rendered by poppler at some resolution (72 pixels per inch by
// default: one pixel per point), cropped to the crop box and turned as
// displayed: RGB bytes, rows top first. Empty when it cannot be rendered.
struct RenderedPage {
  int width = 0;
  int height = 0;
  double pixelsPerPoint = 1;
  std::string rgb;
  struct Pixel {
    int r = 0, g = 0, b = 0;
  };
  Pixel At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
            static_cast<unsigned char>(rgb[i + 2])};
  }
  // The pixel under a point given in points from the top-left corner.
  Pixel AtPoint(double x, double y) const {
    return At(static_cast<int>(x * pixelsPerPoint), static_cast<int>(y * pixelsPerPoint));
  }
  // The page's size as displayed, in points.
  double WidthInPoints() const { return width / pixelsPerPoint; }
  double HeightInPoints() const { return height / pixelsPerPoint; }
};

// Reads the binary PPM pictures that pdftoppm writes one after the other.
inline std::vector<RenderedPage> ReadPpmPictures(const std::string& ppm, double pixelsPerPoint) {
  std::vector<RenderedPage> pages;
  std::istringstream in(ppm);
  for (;;) {
    RenderedPage rendered;
    rendered.pixelsPerPoint = pixelsPerPoint;
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> rendered.width >> rendered.height >> maxValue) || magic != "P6") break;
    in.get();  // the single blank after the header
    const std::size_t size = static_cast<std::size_t>(rendered.width) * rendered.height * 3;
    rendered.rgb.resize(size);
    if (!in.read(rendered.rgb.data(), static_cast<std::streamsize>(size))) break;
    pages.push_back(std::move(rendered));
  }
  return pages;
}

inline RenderedPage RenderPage(const std::string& path, int page, const std::string& password = "",
                               int dpi = 72) {
  const std::string n = std::to_string(page);
  const std::string ppm =
      RunCommand("pdftoppm -q -cropbox -r " + std::to_string(dpi) + " -f " + n + " -l " + n + " " +
                 PasswordOption("-upw ", password) + ShellQuote(path) + " 2>/dev/null")
          .output;
  auto pages = ReadPpmPictures(ppm, dpi / 72.0);
  return pages.size() == 1 ? std::move(pages.front()) : RenderedPage{};
}

// Every page of a file rendered as RenderPage does, with what poppler
// printed on its standard error while it drew them (a viewer's complaints
// about the file).
struct RenderedDocument {
  std::vector<RenderedPage> pages;
  std::string complaints;
};

inline RenderedDocument RenderDocument(const std::string& path, int dpi) {
  const TempDir scratch;
  const auto complaints = scratch.Path() / "pdftoppm-stderr.txt";
  RenderedDocument rendered;
  rendered.pages =
      ReadPpmPictures(RunCommand("pdftoppm -cropbox -r " + std::to_string(dpi) + " " +
                                 ShellQuote(path) + " 2>" + ShellQuote(complaints.string()))
                          .output,
                      dpi / 72.0);
  rendered.complaints = ReadFile(complaints);
  return rendered;
}

// Page `page` (1-based) rendered by poppler at dpi into the PNG file
// `stem`.png, as a person would look at it.
inline bool SavePagePng(const std::string& path, int page, int dpi,
                        const std::filesystem::path& stem) {
  std::filesystem::create_directories(stem.parent_path());
  const std::string n = std::to_string(page);
  return RunCommand("pdftoppm -q -cropbox -png -singlefile -r " + std::to_string(dpi) + " -f " + n +
                    " -l " + n + " " + ShellQuote(path) + " " + ShellQuote(stem.string()))
             .exitCode == 0;
}

// Each page rendered by poppler at dpi into folder, as the bytes of its
// image file, in page order; empty when it cannot be rendered.
inline std::vector<std::string> RenderedPageFiles(const std::filesystem::path& pdf,
                                                  const std::filesystem::path& folder, int dpi) {
  std::filesystem::create_directories(folder);
  if (RunCommand("pdftoppm -r " + std::to_string(dpi) + " " + ShellQuote(pdf.string()) + " " +
                 ShellQuote((folder / "p").string()))
          .exitCode != 0) {
    return {};
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> pages;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    pages.push_back(bytes.str());
  }
  return pages;
}

// One image placement as pdfimages -list shows it.
struct ImagePlacement {
  int page = 0;
  std::string object;    // "12" of "12 0"
  std::string encoding;  // "jpeg", "image", ...
};

inline std::vector<ImagePlacement> ImagePlacements(const std::string& path) {
  std::istringstream lines(RunCommand("pdfimages -list " + ShellQuote(path)).output);
  std::vector<ImagePlacement> placements;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
    if (!(fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >>
          interp >> object) ||
        type != "image") {
      continue;
    }
    placements.push_back({std::stoi(page), object, enc});
  }
  return placements;
}

// What qpdf shows of a file's protection: "R = 6", "P = -1340", "V = 5",
// one a line, without the key it found; "" for a plain file.
inline std::string QpdfProtection(const std::string& path, const std::string& password) {
  std::istringstream shown(RunCommand("qpdf --show-encryption " +
                                      PasswordOption("--password=", password) + ShellQuote(path) +
                                      " 2>/dev/null")
                               .output);
  std::string kept;
  for (std::string line; std::getline(shown, line);) {
    if (std::regex_match(line, std::regex("[RPV] = -?[0-9]+"))) kept += line + "\n";
  }
  return kept;
}

}  // namespace rotulix::test
