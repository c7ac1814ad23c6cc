#pragma once

// An exam for job tests that need no server: n marked pages, the last one
// in a format of its own (A4 landscape with a crop box, turned a quarter),
// and a JPEG logo.

#include <string>

#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/Pictures.h"

namespace rotulix::test {

inline std::string ProvaComUltimaPaginaDiferente(int paginas) {
  test::PdfBuilder pdf;
  std::string kids;
  for (int i = 0; i < paginas; ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(paginas) +
                 " /MediaBox [0 0 612 792] >>");
  pdf.Add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int i = 0; i < paginas; ++i) {
    const int pagina = 4 + 2 * i;
    const std::string formato = i + 1 == paginas && paginas > 1
                                    ? "/MediaBox [0 0 842 595] /CropBox [10 20 832 585] /Rotate 90 "
                                    : "";
    pdf.Add(pagina, "<< /Type /Page /Parent 2 0 R " + formato +
                        "/Resources << /Font << /F1 3 0 R >> >> /Contents " +
                        std::to_string(pagina + 1) + " 0 R >>");
    pdf.AddStream(pagina + 1, "", "BT /F1 12 Tf 72 500 Td (" + test::PageText(i + 1) + ") Tj ET");
  }
  return pdf.Build();
}

inline std::string LogoDeTeste() {
  return test::EncodeJpeg(test::GradientBitmap(64, 32));
}

}  // namespace rotulix::test
