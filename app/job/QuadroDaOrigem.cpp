/*
 * Turns the format of page 1 into a frame, refusing a document that has no pages or gives none
 * back.
 */
#include "app/job/QuadroDaOrigem.h"

#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "pdf/page/PDPage.h"

namespace rotulix::app {

pdf::TgtPageFrame QuadroDaPrimeiraPagina(pdf::TgtPDDocument& documento) {
  pdf::TgtPDPage* pagina = documento.GetPageCount() > 0 ? documento.GetPage(1) : nullptr;
  if (!pagina) throw pdf::ExNoPages();
  return pdf::FrameOf(pdf::FormatOf(*pagina));
}

}  // namespace rotulix::app
