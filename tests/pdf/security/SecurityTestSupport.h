#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDDecryptionHook.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDParser.h"
#include "pdf/core/PDString.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {

inline std::string Unhex(std::string_view hex) {
  return pdf::HexToBytes(hex);
}

// A complete PDF from object bodies (object i + 1 is bodies[i]; a body is
// everything between "N 0 obj" and "endobj") and the trailer's entries,
// with a correct cross-reference table.
inline std::string BuildPdf(const std::vector<std::string>& bodies, const std::string& trailer) {
  std::string out = "%PDF-1.6\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " " + trailer +
         " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

inline std::unique_ptr<pdf::TgtPDParser> ParserAt(const std::shared_ptr<std::string>& data,
                                                  std::size_t offset,
                                                  pdf::TgtPDDecryptionHook* crypt) {
  auto window = std::make_shared<pdf::TgtMemoryStream>(
      data, static_cast<std::int64_t>(offset), static_cast<std::int64_t>(data->size() - offset),
      true);
  return std::make_unique<pdf::TgtPDParser>(nullptr, crypt, true,
                                            std::make_unique<pdf::TgtPDLexer>(std::move(window)));
}

// One direct object written in PDF syntax, read back with our parser.
inline std::unique_ptr<pdf::TgtPDBaseObject> ParseText(const std::string& text) {
  auto data = std::make_shared<std::string>(text);
  return ParserAt(data, 0, nullptr)->GetObject();
}

// A PDF file with a classic cross-reference table (as qpdf writes it with
// object streams disabled), read object by object with our parser at the
// offsets qpdf reports.
class PdfFile {
 public:
  PdfFile(const std::filesystem::path& path, const std::string& password)
      : FData(std::make_shared<std::string>(ReadFile(path))) {
    const auto xref = RunCommand("qpdf --show-xref --password=" + ShellQuote(password) + " " +
                                 ShellQuote(path.string()));
    std::istringstream lines(xref.output);
    std::string line;
    while (std::getline(lines, line)) {
      unsigned number = 0;
      unsigned gen = 0;
      unsigned long offset = 0;
      if (std::sscanf(line.c_str(), "%u/%u: uncompressed; offset = %lu", &number, &gen,
                      &offset) == 3) {
        FOffsets[number] = offset;
      }
    }
    const std::size_t at = FData->rfind("trailer");
    if (at != std::string::npos) {
      auto trailer = ParserAt(FData, at + 7, nullptr)->GetObject();
      if (trailer && trailer->IsDict()) {
        FTrailer.reset(static_cast<pdf::TgtPDDictionary*>(trailer.release()));
      }
    }
  }

  bool Ok() const { return FTrailer != nullptr && !FOffsets.empty(); }
  const pdf::TgtPDDictionary& Trailer() const { return *FTrailer; }

  // Object number of a reference stored under key in dict.
  static std::uint32_t RefNumber(const pdf::TgtPDDictionary& dict, std::string_view key) {
    const auto* ref = pdf::As<pdf::TgtPDIndirectRef>(dict.LookupRefObj(key));
    return ref ? ref->ObjNumber() : 0;
  }

  // Object number (gen 0) parsed at its offset; strings and streams are
  // decrypted through crypt when one is given.
  std::unique_ptr<pdf::TgtPDBaseObject> Object(std::uint32_t number,
                                               pdf::TgtPDDecryptionHook* crypt) {
    const auto found = FOffsets.find(number);
    if (found == FOffsets.end()) return nullptr;
    auto parser = ParserAt(FData, found->second, crypt);
    parser->GetObject();  // number
    parser->GetObject();  // generation
    parser->GetObject();  // "obj"
    const pdf::TgtPDDecryptTarget target{number, 0};
    return parser->GetObject(crypt ? &target : nullptr);
  }

  std::unique_ptr<pdf::TgtPDDictionary> Dict(std::uint32_t number,
                                             pdf::TgtPDDecryptionHook* crypt) {
    auto object = Object(number, crypt);
    if (!object || !object->IsDict()) return nullptr;
    return std::unique_ptr<pdf::TgtPDDictionary>(
        static_cast<pdf::TgtPDDictionary*>(object.release()));
  }

 private:
  std::shared_ptr<std::string> FData;
  std::map<std::uint32_t, std::size_t> FOffsets;
  std::unique_ptr<pdf::TgtPDDictionary> FTrailer;
};

}  // namespace rotulix::test
