#pragma once

// One-page PDF files for the questions about what a page paints: the page
// (object 3, 595 x 842) with its content streams, resources and extra
// objects, loaded into a document.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/document/PDDocument.h"
#include "pdf/filters/FlateEncode.h"
#include "pdf/page/PDPage.h"
#include "platform/Bitmap.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/Pictures.h"

namespace rotulix::pdf::painttest {

// The label's place at the top left of an A4 page.
inline constexpr TgtPageBox kLabelBox{14, 789, 500, 828};

// Objects: 1 catalog, 2 pages, 3 the page, 4 Helvetica (no widths), 5 a
// font with widths for "A" (500) and "B" (250), 10 and up the content
// streams; extra objects take the numbers given (20 and up).
struct OnePage {
  std::vector<std::string> contents;
  std::string resources = "/Font << /F1 4 0 R /F2 5 0 R >>";
  std::string pageExtra;
  std::map<int, std::string> objects;
  std::map<int, std::pair<std::string, std::string>> streams;  // dictionary entries, data

  OnePage& Stream(int number, std::string dict, std::string data) {
    streams[number] = {std::move(dict), std::move(data)};
    return *this;
  }

  std::string Build() const {
    test::PdfBuilder pdf;
    pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string refs;
    for (std::size_t i = 0; i < contents.size(); ++i) {
      const int number = 10 + static_cast<int>(i);
      pdf.AddStream(number, "", contents[i]);
      refs += std::to_string(number) + " 0 R ";
    }
    pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << " + resources +
                   " >> /Contents [" + refs + "] " + pageExtra + " >>");
    pdf.Add(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.Add(5,
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar 66 "
            "/Widths [500 250] >>");
    for (const auto& [number, body] : objects) pdf.Add(number, body);
    for (const auto& [number, stream] : streams) pdf.AddStream(number, stream.first, stream.second);
    return pdf.Build();
  }
};

struct LoadedPage {
  std::unique_ptr<TgtPDDocument> doc;
  TgtPDPage* page = nullptr;
};

inline LoadedPage Load(const OnePage& spec) {
  LoadedPage loaded;
  loaded.doc = std::make_unique<TgtPDDocument>();
  loaded.doc->LoadDocument(std::make_shared<TgtMemoryStream>(spec.Build()));
  loaded.page = loaded.doc->GetPage(1);
  return loaded;
}

// A picture of one grey level with a block of another: rows [top, bottom)
// and columns [left, right) in the block's colour.
inline platform::TBitmap BlockBitmap(int width, int height, std::uint8_t background,
                                     platform::TRGBQuad block, int left, int top, int right,
                                     int bottom) {
  platform::TBitmap bitmap(width, height, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inside = x >= left && x < right && y >= top && y < bottom;
      bitmap.SetPixel(x, y,
                      inside ? block : platform::TRGBQuad{background, background, background, 255});
    }
  }
  return bitmap;
}

// 1-bit rows (0 black, 1 white in DeviceGray), black in rows [top, bottom).
inline std::string OneBitRows(int width, int height, int top, int bottom) {
  const int rowBytes = (width + 7) / 8;
  std::string data;
  for (int y = 0; y < height; ++y) {
    data.append(static_cast<std::size_t>(rowBytes), y >= top && y < bottom ? '\x00' : '\xff');
  }
  return data;
}

}  // namespace rotulix::pdf::painttest
