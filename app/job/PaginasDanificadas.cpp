#include "app/job/PaginasDanificadas.h"

#include <string>
#include <vector>

#include "pdf/document/PDDocument.h"
#include "pdf/document/UnusablePageContents.h"

namespace rotulix::app {

void RecusaPaginasDanificadas(pdf::TgtPDDocument& documento, const std::filesystem::path& arquivo) {
  const std::vector<int> paginas = pdf::PagesWithUnusableContents(documento);
  if (paginas.empty()) return;
  throw EPaginaDanificada("A página " + std::to_string(paginas.front()) + " de " +
                          arquivo.filename().string() +
                          " está danificada e sairia em branco: o conteúdo dela não pôde ser "
                          "lido. Nada foi gravado; gere o PDF da prova de novo.");
}

}  // namespace rotulix::app
