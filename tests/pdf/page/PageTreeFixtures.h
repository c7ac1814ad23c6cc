#pragma once

// Page-tree fixtures: PDF files built from a compact description of the
// tree, loading them into a TgtPDDocument, and asking qpdf and pdftotext
// what a saved file holds.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/document/PDDocument.h"
#include "pdf/page/PDPage.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf::pagetest {

namespace fs = std::filesystem;
using test::PdfBuilder;
using test::RunCommand;
using test::ShellQuote;

// Builds a file from a tree shape. The shape is a bracketed list: "[" opens
// a "Pages" node, a number is a page with that label, and "{...}" right
// after "[" or after a number adds raw entries to that node or page. Each
// page shows its label as text ("P7") and carries /TestLabel 7, so both
// pdftotext and the object model can tell pages apart. Every node gets the
// right "Count" unless rootCount overrides the root's.
//
//   "[1 [{/Rotate 90} 2 3] 4]"  four pages, 2 and 3 in a rotated node.
//
// Objects: 1 catalog, 2 font, then nodes, pages and content streams in the
// order of the shape; the root node is object 3. The root carries the font
// resource unless its own entries contain "/Resources". catalogExtra goes
// into the catalog.
class TreePdf {
 public:
  explicit TreePdf(std::string shape, std::optional<int> rootCount = {},
                   std::string catalogExtra = "")
      : FShape(std::move(shape)), FRootCount(rootCount), FCatalogExtra(std::move(catalogExtra)) {}

  std::string Build() {
    FPdf = PdfBuilder();
    FNext = 3;
    FPos = 0;
    int leaves = 0;
    SkipSpace();
    const int root = ParseNode(0, leaves, true);
    FPdf.Add(1, "<< /Type /Catalog /Pages " + std::to_string(root) + " 0 R " + FCatalogExtra +
                    " >>");
    FPdf.Add(2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return FPdf.Build();
  }

 private:
  void SkipSpace() {
    while (FPos < FShape.size() && std::isspace(static_cast<unsigned char>(FShape[FPos]))) ++FPos;
  }
  std::string ParseExtra() {
    SkipSpace();
    if (FPos >= FShape.size() || FShape[FPos] != '{') return "";
    const std::size_t end = FShape.find('}', FPos);
    std::string extra = FShape.substr(FPos + 1, end - FPos - 1);
    FPos = end + 1;
    return extra;
  }
  // FShape[FPos] is '['. Returns the node's object number.
  int ParseNode(int parent, int& leaves, bool isRoot) {
    ++FPos;
    const int number = FNext++;
    const std::string extra = ParseExtra();
    std::string kids;
    int count = 0;
    for (SkipSpace(); FPos < FShape.size() && FShape[FPos] != ']'; SkipSpace()) {
      if (FShape[FPos] == '[') {
        kids += std::to_string(ParseNode(number, count, false)) + " 0 R ";
      } else {
        std::size_t used = 0;
        const int label = std::stoi(FShape.substr(FPos), &used);
        FPos += used;
        const std::string pageExtra = ParseExtra();
        const int page = FNext++;
        const int content = FNext++;
        FPdf.Add(page, "<< /Type /Page /Parent " + std::to_string(number) +
                           " 0 R /Contents " + std::to_string(content) + " 0 R /TestLabel " +
                           std::to_string(label) + " " + pageExtra + " >>");
        FPdf.AddStream(content, "",
                       "BT /F1 24 Tf 72 300 Td (P" + std::to_string(label) + ") Tj ET");
        kids += std::to_string(page) + " 0 R ";
        ++count;
      }
    }
    ++FPos;  // ']'
    leaves += count;
    std::string body = "<< /Type /Pages /Kids [" + kids + "] /Count " +
                       std::to_string(isRoot && FRootCount ? *FRootCount : count);
    if (parent) body += " /Parent " + std::to_string(parent) + " 0 R";
    if (isRoot) {
      if (extra.find("/Resources") == std::string::npos) {
        body += " /Resources << /Font << /F1 2 0 R >> >>";
      }
      if (extra.find("/MediaBox") == std::string::npos) body += " /MediaBox [0 0 400 400]";
    }
    FPdf.Add(number, body + " " + extra + " >>");
    return number;
  }

  std::string FShape;
  std::optional<int> FRootCount;
  std::string FCatalogExtra;
  PdfBuilder FPdf;
  int FNext = 3;
  std::size_t FPos = 0;
};

inline std::unique_ptr<TgtPDDocument> LoadBytes(const std::string& bytes) {
  auto doc = std::make_unique<TgtPDDocument>();
  doc->LoadDocument(std::make_shared<TgtMemoryStream>(bytes));
  return doc;
}

// The /TestLabel of every page of the tree, in page-number order (0 for a
// page without label).
inline std::vector<int> Labels(TgtPDDocument& doc, int pages) {
  std::vector<int> labels;
  for (int number = 1; number <= pages; ++number) {
    TgtPDPage* page = doc.GetPage(number);
    labels.push_back(page ? static_cast<int>(page->GetPageDict()->LookUpInteger("TestLabel", 0))
                          : -1);
  }
  return labels;
}

// The folder of the files the page tests write, one per test program, made
// when the first is written and removed with them when the program ends.
inline const test::TempDir& PageTestFolder() {
  static const test::TempDir folder;
  return folder;
}

// A path in that folder unique to this test.
inline fs::path TempPdf(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + tag;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return PageTestFolder().Path() / (name + ".pdf");
}

inline fs::path Save(TgtPDDocument& doc, const std::string& tag) {
  const fs::path path = TempPdf(tag);
  doc.SaveDocument(path, TgtPDSaveFlags{});
  return path;
}

// What outside tools see in a written file.
struct WrittenFile {
  int checkExit = -1;
  std::string checkOutput;
  std::vector<int> textLabels;  // per page, the label pdftotext finds (0: none)
  nlohmann::json objects;       // qpdf's object table ("obj:N G R" keys, plus "trailer")
  nlohmann::json pages;         // qpdf's page list

  const nlohmann::json& Object(const std::string& ref) const {
    return objects.at("obj:" + ref).at("value");
  }
  std::string RootPagesRef() const {
    const std::string catalog = objects.at("trailer").at("value").at("/Root");
    return Object(catalog).at("/Pages");
  }
  const nlohmann::json& RootPages() const { return Object(RootPagesRef()); }
};

inline WrittenFile Inspect(const fs::path& path) {
  WrittenFile file;
  const std::string quoted = ShellQuote(path.string());
  const auto check = RunCommand("qpdf --check " + quoted + " 2>&1");
  file.checkExit = check.exitCode;
  file.checkOutput = check.output;

  const auto text = RunCommand("pdftotext -q " + quoted + " - 2>/dev/null");
  std::string page;
  std::istringstream pages(text.output);
  while (std::getline(pages, page, '\f')) {
    const std::size_t at = page.find('P');
    file.textLabels.push_back(at == std::string::npos ? 0 : std::atoi(page.c_str() + at + 1));
  }

  const auto json = RunCommand("qpdf --json=2 --json-key=pages --json-key=qpdf " + quoted +
                               " 2>/dev/null");
  const auto parsed = nlohmann::json::parse(json.output, nullptr, false);
  if (!parsed.is_discarded()) {
    file.objects = parsed.at("qpdf").at(1);
    file.pages = parsed.at("pages");
  }
  return file;
}

// Asserts the tree of a written file is flat: the root's Kids list every
// page directly, its Count equals their number, and every page's Parent is
// the root.
inline void ExpectFlatTree(const WrittenFile& file, std::size_t pageCount) {
  const std::string root = file.RootPagesRef();
  const auto& rootDict = file.RootPages();
  ASSERT_TRUE(rootDict.at("/Kids").is_array());
  EXPECT_EQ(rootDict.at("/Kids").size(), pageCount);
  EXPECT_EQ(rootDict.at("/Count"), static_cast<int>(pageCount));
  for (const auto& kid : rootDict.at("/Kids")) {
    const auto& page = file.Object(kid.get<std::string>());
    EXPECT_EQ(page.at("/Type"), "/Page") << kid;
    EXPECT_EQ(page.at("/Parent"), root) << kid;
  }
}

}  // namespace rotulix::pdf::pagetest
