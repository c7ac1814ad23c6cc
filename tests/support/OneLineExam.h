#pragma once

#include <charconv>
#include <string>

#include "tests/support/PdfBuilder.h"

namespace rotulix::test {

// A one-page letter-size exam whose only content is one line of 12 pt
// Helvetica, 72 pt from the left, its baseline baselineFromTop points
// below the top edge: at 30 the line lies where the label goes, at 70 its
// letters start more than 2 cm below the top, under the label.
inline PdfBuilder OneLineExam(double baselineFromTop, const std::string& text) {
  // A decimal point whatever the process's locale (the window's tests run
  // under the user's LC_NUMERIC, which may write a comma).
  char baseline[32];
  const auto written = std::to_chars(baseline, baseline + sizeof baseline, 792 - baselineFromTop);
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << "
          "/F1 5 0 R >> >> /Contents 4 0 R >>");
  pdf.AddStream(
      4, "", "BT /F1 12 Tf 72 " + std::string(baseline, written.ptr) + " Td (" + text + ") Tj ET");
  pdf.Add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  return pdf;
}

}  // namespace rotulix::test
