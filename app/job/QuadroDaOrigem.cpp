#include "app/job/QuadroDaOrigem.h"

#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/page/PDPage.h"

namespace rotulix::app {

pdf::TgtPageFrame QuadroDaPrimeiraPagina(const std::filesystem::path& origem,
                                         const std::string& senha) {
  pdf::TgtPDFDocument documento;
  documento.LoadFromFile(origem, senha);
  if (documento.GetPageCount() == 0) throw pdf::ExNoPages();
  pdf::TgtPDPage* pagina = documento.GetPDDocument()->GetPage(1);
  if (!pagina) throw pdf::ExNoPages();
  return pdf::FrameOf(pdf::FormatOf(*pagina));
}

}  // namespace rotulix::app
