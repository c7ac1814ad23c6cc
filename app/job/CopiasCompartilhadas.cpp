/*
 * Builds the labelled copies as page ranges of one growing document, FSaida, which starts as the
 * source itself. A model copy carries the logo and the rule; further copies with the same logo are
 * made from its pages, and a changed logo starts a new model from a fresh reading of the source.
 * FCopias records where each copy begins and which logo it has, and Etiqueta later adds the lines
 * there. Labels must wait until the copies are added, or a label on the model's first page would
 * be carried into the copies made from it.
 */
#include "app/job/CopiasCompartilhadas.h"

#include "app/job/PaginaEmBranco.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"

namespace rotulix::app {

namespace fs = std::filesystem;

namespace {

// A full save that stores identical objects once (a protected output
// ignores that and is written whole).
void GravaCompacto(pdf::TgtPDFDocument& documento, const fs::path& arquivo) {
  documento.SetShowSetupDialog(false);
  documento.SetStoreIdenticalObjectsOnce(true);
  // The caller renames the written file into place and opens it then.
  documento.SetOpenAfterSave(false);
  documento.SaveToFile(arquivo, false, false);
}

}  // namespace

TCopiasCompartilhadas::TCopiasCompartilhadas(const fs::path& origem, const std::string& senha,
                                             TLayoutDaEtiqueta& layout,
                                             pdf::TgtPDSaveCancelCheck cancelado)
    : FArquivoOrigem(origem), FSenha(senha), FLayout(layout), FCancelado(std::move(cancelado)) {
  FSaida.SetSaveCancelCheck(FCancelado);
  FSaida.LoadFromFile(origem, senha);
  FDesenho = std::make_unique<pdf::TgtDocumentDrawing>(*FSaida.GetPDDocument(), layout.Fontes());
  // Counted while FSaida holds nothing but the source; from the first appended copy on, its page
  // count is that of the whole output.
  FPaginasPorCopia = FSaida.GetPageCount();
  if (FPaginasPorCopia == 0) throw pdf::ExNoPages();
  FFormatoFinal = FormatoDaUltimaPagina(FSaida);
}

void TCopiasCompartilhadas::NovoModelo(const std::string& logotipoJpeg) {
  // Read before anything is added: a logo that is not a JPEG picture ends
  // the job with the decoder's reason.
  const pdf::TgtImageHandle logotipo = FDesenho->AddJpegImage(logotipoJpeg);
  int primeira = 1;  // the source's own pages are the first copy
  // Zero means no model yet. A later model cannot reuse pages of FSaida, which already bear the
  // earlier logo, so the source's pages are appended again: with 3 pages per copy and 12 in the
  // output, the new model takes pages 13 to 15.
  if (FPrimeiraDoModelo != 0) {
    if (!FOrigem.IsLoaded()) FOrigem.LoadFromFile(FArquivoOrigem, FSenha);
    primeira = FSaida.GetPageCount() + 1;
    FSaida.GetPDDocument()->AppendPages(*FOrigem.GetPDDocument(), 1, FPaginasPorCopia);
  }
  FLayout.DesenhaLogotipoERegua(*FDesenho, logotipo, primeira, primeira + FPaginasPorCopia - 1);
  std::vector<std::string> desenhos;
  for (int pagina = primeira; pagina < primeira + FPaginasPorCopia; ++pagina) {
    desenhos.push_back(FDesenho->OverlayData(pagina));
  }
  FPrimeiraDoModelo = primeira;
  FLogotipos.push_back(logotipoJpeg);
  FDesenhosDoLogotipo.push_back(std::move(desenhos));
}

void TCopiasCompartilhadas::AdicionaCopia(const std::string& logotipoJpeg) {
  // Only the latest logo is compared, so logos A, B, A make three models. With a source of 2
  // pages, A, A, B start at page 1 (model), 3 (copied) and 5 (new model).
  if (FPrimeiraDoModelo == 0 || logotipoJpeg != FLogotipos.back()) {
    NovoModelo(logotipoJpeg);
    FCopias.push_back({FPrimeiraDoModelo, FLogotipos.size() - 1, {}, {}, {}});
    return;
  }
  const int primeira = FSaida.GetPageCount() + 1;
  FSaida.AppendPageCopies(FPrimeiraDoModelo, FPaginasPorCopia);
  FCopias.push_back({primeira, FLogotipos.size() - 1, {}, {}, {}});
}

void TCopiasCompartilhadas::AdicionaPaginaEmBranco() {
  // The first blank page is drawn and later ones are copied from it. They count as pages of the
  // output: copies of 3 pages, each followed by a blank, start at 1, 5 and 9.
  if (FPaginaEmBranco != 0) {
    FSaida.AppendPageCopies(FPaginaEmBranco, 1);
    return;
  }
  FPaginaEmBranco = FDesenho->AppendBlankPage(FFormatoFinal);
}

// The lines and the name are kept because GravaCopia draws the label anew from them, so it must
// run after this. An index out of range, a negative one included, throws std::out_of_range.
void TCopiasCompartilhadas::Etiqueta(int indice, const std::vector<std::string>& linhas,
                                     const std::string& quem) {
  TCopia& copia = FCopias.at(static_cast<std::size_t>(indice));
  FLayout.DesenhaLinhas(*FDesenho, copia.primeiraPagina, linhas, quem);
  copia.linhas = linhas;
  copia.quem = quem;
  copia.etiqueta = FDesenho->OverlayData(copia.primeiraPagina);
}

std::vector<TCopiaGravada> TCopiasCompartilhadas::Gravadas() const {
  std::vector<TCopiaGravada> gravadas;
  for (const TCopia& copia : FCopias) {
    // An empty etiqueta marks a copy not labelled yet; skipping it means that positions in the
    // result need not match copy indices.
    if (copia.etiqueta.empty()) continue;
    gravadas.push_back({copia.primeiraPagina, FPaginasPorCopia, copia.quem, copia.etiqueta,
                        copia.linhas.size(), FDesenhosDoLogotipo.at(copia.logotipo)});
  }
  return gravadas;
}

void TCopiasCompartilhadas::Grava(const fs::path& arquivo) {
  FDesenho->Finish();
  GravaCompacto(FSaida, arquivo);
}

TCopiaGravada TCopiasCompartilhadas::GravaCopia(int indice, const fs::path& arquivo) {
  const TCopia& copia = FCopias.at(static_cast<std::size_t>(indice));
  pdf::TgtPDFDocument documento;
  documento.SetSaveCancelCheck(FCancelado);
  documento.LoadFromFile(FArquivoOrigem, FSenha);
  pdf::TgtDocumentDrawing desenho(*documento.GetPDDocument(), FLayout.Fontes());
  // Warnings were given when the copy was labelled in the output.
  TLayoutDaEtiqueta calado(FLayout.Fontes(), FLayout.MargemMm());
  // The file stands alone, so its copy starts at page 1 wherever it lies in the shared output.
  TCopiaGravada gravada{1, FPaginasPorCopia, copia.quem, {}, copia.linhas.size(), {}};
  calado.EtiquetaDocumento(desenho, copia.linhas, FLogotipos.at(copia.logotipo), copia.quem,
                           &gravada.logotipo);
  gravada.etiqueta = desenho.OverlayData(1);
  GravaCompacto(documento, arquivo);
  return gravada;
}

}  // namespace rotulix::app
