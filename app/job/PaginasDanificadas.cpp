#include "app/job/PaginasDanificadas.h"

#include <vector>

#include "pdf/document/PDDocument.h"
#include "pdf/document/UnusablePageContents.h"
#include "pdf/facade/PDFDocument.h"

namespace rotulix::app {

void RecusaPaginasDanificadas(pdf::TgtPDDocument& documento, const std::filesystem::path& arquivo) {
  const std::vector<int> paginas = pdf::PagesWithUnusableContents(documento);
  if (paginas.empty()) return;
  throw EPaginaDanificada("A página " + std::to_string(paginas.front()) + " de " +
                          arquivo.filename().string() +
                          " está danificada e sairia em branco: o conteúdo dela não pôde ser "
                          "lido. Nada foi gravado; gere o PDF da prova de novo.");
}

void RecusaPaginasDanificadas(const std::filesystem::path& arquivo, const std::string& senha) {
  pdf::TgtPDFDocument documento;
  documento.LoadFromFile(arquivo, senha);
  if (documento.GetPDDocument()) RecusaPaginasDanificadas(*documento.GetPDDocument(), arquivo);
}

}  // namespace rotulix::app
