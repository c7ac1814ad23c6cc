#include "app/job/AvisosDaOrigem.h"

#include <exception>

#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDWarning.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"

namespace rotulix::app {

std::vector<std::string> AvisosDaOrigem(const std::filesystem::path& arquivo,
                                        const std::string& senha) {
  std::vector<std::string> avisos;
  try {
    pdf::TgtPDFDocument documento;
    documento.LoadFromFile(arquivo, senha);
    documento.GetPageCount();
    pdf::TgtPDBaseDoc& base = *documento.GetPDDocument()->GetBaseDoc();
    base.ReadEveryObject();
    for (const pdf::TgtPDWarning& aviso : base.GetWarnings().Items()) {
      avisos.push_back("O PDF de origem está danificado e foi reparado na leitura: " +
                       pdf::DescribeWarning(aviso));
    }
  } catch (const std::exception&) {
    // The job opens the source again and reports the failure itself.
  }
  return avisos;
}

}  // namespace rotulix::app
