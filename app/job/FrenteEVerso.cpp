/*
 * Supports duplex printing by reading the source's page count and last format and by placing blank
 * pages between copies.
 */
#include "app/job/FrenteEVerso.h"

#include "pdf/facade/PDFDocument.h"

namespace rotulix::app {

TPaginasDaOrigem LePaginasDaOrigem(pdf::TgtPDFDocument& documento,
                                   const std::filesystem::path& arquivo, const std::string& senha) {
  documento.LoadFromFile(arquivo, senha);
  // Both values are taken before Reset, which lets the caller use documento again.
  TPaginasDaOrigem paginas{documento.GetPageCount(), FormatoDaUltimaPagina(documento)};
  documento.Reset();
  return paginas;
}

std::vector<std::string> ListaFrenteEVerso(const std::vector<std::string>& copias,
                                           int paginasPorCopia, const std::string& paginaEmBranco) {
  if (paginasPorCopia % 2 == 0) return copias;
  std::vector<std::string> lista;
  for (std::size_t i = 0; i < copias.size(); ++i) {
    lista.push_back(copias[i]);
    // Copies A, B, C of 3 pages become A, blank, B, blank, C, so they start on pages 1, 5 and 9.
    if (i + 1 < copias.size()) lista.push_back(paginaEmBranco);
  }
  return lista;
}

}  // namespace rotulix::app
