#pragma once

// Image fixtures: placing an image XObject on a page by hand (the drawing
// API is not involved), saving, and reading back what pdfimages extracts.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDStream.h"
#include "pdf/document/PDDocument.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf::imagetest {

namespace fs = std::filesystem;

// Adds a content stream with text to page 1 of doc and returns it.
inline void AddContent(TgtPDDocument& doc, const std::string& text) {
  TgtPDBaseDoc& base = *doc.GetBaseDoc();
  auto dict = std::make_shared<TgtPDDictionary>(&base);
  dict->Add("Length", std::make_unique<TgtPDInteger>(static_cast<std::int32_t>(text.size())));
  auto stream = std::make_unique<TgtPDStream>(std::make_shared<TgtMemoryStream>(text),
                                              base.NewObjectNumber(), 0, dict);
  stream->SetIsChanged(true);
  const std::uint32_t number = stream->ObjNumber();
  base.AddToCollection(std::move(stream));
  TgtPDDictionary* page = doc.GetPageBaseObject(1);
  page->LookUpAs<TgtPDArray>("Contents")->Add(std::make_unique<TgtPDIndirectRef>(number, 0));
  page->SetIsChanged(true);
}

// Registers image under tag in page 1's resources and paints it at
// width × height points in the lower-left corner.
inline void PaintOnFirstPage(TgtPDDocument& doc, const TgtPDStream& image, const std::string& tag,
                             int width, int height) {
  TgtPDDictionary* resources = doc.GetPageBaseObject(1)->LookUpAs<TgtPDDictionary>("Resources");
  auto xobjects = std::make_unique<TgtPDDictionary>(doc.GetBaseDoc());
  xobjects->Add(tag, std::make_unique<TgtPDIndirectRef>(image.ObjNumber(), 0));
  resources->Add("XObject", std::move(xobjects));
  AddContent(doc, "q " + std::to_string(width) + " 0 0 " + std::to_string(height) + " 0 0 cm /" +
                      tag + " Do Q");
}

inline fs::path Save(TgtPDDocument& doc, const test::TempDir& dir, const std::string& name) {
  const fs::path path = dir.Path() / name;
  doc.SaveDocument(path, TgtPDSaveFlags{});
  return path;
}

// A picture that pdfimages extracted: P4 (1 bit, 1 = black) or P6 (RGB).
struct NetPicture {
  std::string kind;
  int width = 0;
  int height = 0;
  std::string data;
  // For P4: true when the pixel is black.
  bool Black(int x, int y) const {
    const std::size_t rowBytes = static_cast<std::size_t>(width + 7) / 8;
    const auto byte = static_cast<std::uint8_t>(
        data[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) / 8]);
    return (byte >> (7 - x % 8)) & 1;
  }
};

inline NetPicture ReadNetPicture(const fs::path& path) {
  std::istringstream in(test::ReadFile(path));
  NetPicture picture;
  in >> picture.kind >> picture.width >> picture.height;
  if (picture.kind == "P6") {
    int maxValue = 0;
    in >> maxValue;
  }
  in.get();  // the single white-space byte before the samples
  std::ostringstream rest;
  rest << in.rdbuf();
  picture.data = rest.str();
  return picture;
}

// Every image of a PDF file as pdfimages extracts it, in order.
inline std::vector<NetPicture> ExtractImages(const fs::path& pdf, const test::TempDir& dir) {
  const fs::path prefix = dir.Path() / "extracted";
  test::RunCommand("pdfimages " + test::ShellQuote(pdf.string()) + " " +
                   test::ShellQuote(prefix.string()) + " 2>/dev/null");
  std::vector<NetPicture> pictures;
  for (int i = 0;; ++i) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%03d", i);
    bool found = false;
    for (const char* extension : {".ppm", ".pbm"}) {
      const fs::path file = prefix.string() + suffix + extension;
      if (fs::exists(file)) {
        pictures.push_back(ReadNetPicture(file));
        found = true;
      }
    }
    if (!found) break;
  }
  return pictures;
}

}  // namespace rotulix::pdf::imagetest
