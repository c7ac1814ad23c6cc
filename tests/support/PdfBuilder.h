#pragma once

#include <cstdio>
#include <map>
#include <string>

namespace rotulix::test {

// Builds small PDF files from readable object bodies for tests: header,
// the objects in number order, a classic cross-reference table with the
// right offsets (numbers without a body are listed as free), and a trailer.
//
//   PdfBuilder pdf;
//   pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
//   pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
//   pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
//   std::string bytes = pdf.Build();
class PdfBuilder {
 public:
  // body is what goes between "N 0 obj" and "endobj".
  PdfBuilder& Add(int number, std::string body) {
    FObjects[number] = std::move(body);
    return *this;
  }
  // A stream object whose /Length is computed; dictEntries go inside << >>.
  PdfBuilder& AddStream(int number, const std::string& dictEntries, const std::string& data) {
    return Add(number, "<< " + dictEntries + " /Length " + std::to_string(data.size()) +
                           " >>\nstream\n" + data + "\nendstream");
  }
  // Extra trailer entries, e.g. "/Info 9 0 R".
  PdfBuilder& SetTrailerExtra(std::string entries) {
    FTrailerExtra = std::move(entries);
    return *this;
  }

  std::string Build(int rootNumber = 1) const {
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    const int size = FObjects.empty() ? 1 : FObjects.rbegin()->first + 1;
    std::map<int, std::size_t> offsets;
    for (const auto& [number, body] : FObjects) {
      offsets[number] = out.size();
      out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(size) + "\n";
    char line[32];
    for (int number = 0; number < size; ++number) {
      const auto it = offsets.find(number);
      if (it == offsets.end()) {
        std::snprintf(line, sizeof line, "%010d %05d f\r\n", 0, number == 0 ? 65535 : 0);
      } else {
        std::snprintf(line, sizeof line, "%010zu %05d n\r\n", it->second, 0);
      }
      out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(size) + " /Root " + std::to_string(rootNumber) +
           " 0 R " + FTrailerExtra + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

 private:
  std::map<int, std::string> FObjects;
  std::string FTrailerExtra;
};

}  // namespace rotulix::test
