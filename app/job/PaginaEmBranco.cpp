/*
 * Reads the page format of a document's last page and writes a one-page empty PDF in a given
 * format; chained, the two calls give a blank page matching that last one.
 */
#include "app/job/PaginaEmBranco.h"

#include "pdf/core/PDSaveFlags.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/page/PDPage.h"

namespace rotulix::app {

pdf::TgtPageFormat FormatoDaUltimaPagina(pdf::TgtPDFDocument& documento) {
  pdf::TgtPDDocument* pd = documento.GetPDDocument();
  // Pages count from 1, so the page count is also the last page's number.
  pdf::TgtPDPage* pagina = pd && pd->GetPageCount() > 0 ? pd->GetPage(pd->GetPageCount()) : nullptr;
  return pagina ? pdf::FormatOf(*pagina) : pdf::TgtPageFormat{};
}

void GravaPaginaEmBranco(const std::filesystem::path& arquivo, const pdf::TgtPageFormat& formato) {
  pdf::TgtPDDocument documento;
  documento.NewDocument(formato.mediaBox);
  pdf::TgtPDPage* pagina = documento.GetPage(1);
  if (formato.cropBox) {
    const pdf::TgtPDRect& corte = *formato.cropBox;
    pagina->SetCropBox(corte.Bottom(), corte.Right(), corte.Top(), corte.Left());
  }
  if (formato.rotate != 0) pagina->SetRotate(formato.rotate);
  documento.SaveDocument(arquivo, pdf::TgtPDSaveFlags{});
}

}  // namespace rotulix::app
