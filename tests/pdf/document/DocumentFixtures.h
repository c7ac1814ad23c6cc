#pragma once

#include <string>

#include "tests/support/PdfBuilder.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/RunCommand.h"

namespace rotulix::test {

// Content of page n: one line of text that pdftotext finds again.
inline std::string PageText(int n) { return "Marker of page " + std::to_string(n); }

// A classic-table document with the given number of pages: catalog 1,
// pages 2, font 3, then page and content objects, info last.
inline PdfBuilder MarkedDocument(int pages) {
  PdfBuilder pdf;
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  pdf.Add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int i = 0; i < pages; ++i) {
    const int page = 4 + 2 * i;
    pdf.Add(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << "
                  "/F1 3 0 R >> >> /Contents " + std::to_string(page + 1) + " 0 R >>");
    pdf.AddStream(page + 1, "", "BT /F1 12 Tf 72 700 Td (" + PageText(i + 1) + ") Tj ET");
  }
  const int info = 4 + 2 * pages;
  pdf.Add(info, "<< /Title (Fixture) >>");
  pdf.SetTrailerExtra("/Info " + std::to_string(info) + " 0 R");
  return pdf;
}

}  // namespace rotulix::test
