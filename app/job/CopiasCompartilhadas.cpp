#include "app/job/CopiasCompartilhadas.h"

#include "app/job/PaginaEmBranco.h"
#include "pdf/facade/LabelStamps.h"
#include "platform/JPEGImage.h"

namespace rotulix::app {

namespace fs = std::filesystem;

namespace {

std::string Intervalo(int primeira, int quantidade) {
  return std::to_string(primeira) + "-" + std::to_string(primeira + quantidade - 1);
}

void GravaCompacto(pdf::TgtPDFDocument& documento, const fs::path& arquivo) {
  documento.SetShowSetupDialog(false);
  documento.SetStoreIdenticalObjectsOnce(true);
  // The caller renames the written file into place and opens it then.
  documento.SetOpenAfterSave(false);
  documento.SaveToFile(arquivo, false, false);
}

}  // namespace

TCopiasCompartilhadas::TCopiasCompartilhadas(const fs::path& origem, const std::string& senha) {
  FOrigem.LoadFromFile(origem, senha);
  FPaginasPorCopia = FOrigem.GetPageCount();
}

void TCopiasCompartilhadas::NovoModelo(const std::string& logotipoJpeg) {
  // Decoded before anything is added: a logo that is not a JPEG picture
  // ends the job with the decoder's reason.
  const platform::TBitmap logotipo = platform::DecodeJpeg(logotipoJpeg);
  const int primeira = FSaida.GetPageCount() + 1;
  FSaida.AppendPagesFrom(FOrigem, Intervalo(1, FPaginasPorCopia));
  pdf::StampLogoAndRule(FSaida, logotipo, primeira, primeira + FPaginasPorCopia - 1);
  FPrimeiraDoModelo = primeira;
  FLogotipoDoModelo = logotipoJpeg;
}

void TCopiasCompartilhadas::AdicionaCopia(const std::string& logotipoJpeg) {
  if (FPrimeiraDoModelo == 0 || logotipoJpeg != FLogotipoDoModelo) {
    NovoModelo(logotipoJpeg);
    FPrimeirasPaginas.push_back(FPrimeiraDoModelo);
    return;
  }
  const int primeira = FSaida.GetPageCount() + 1;
  FSaida.AppendPageCopies(FPrimeiraDoModelo, FPaginasPorCopia);
  FPrimeirasPaginas.push_back(primeira);
}

void TCopiasCompartilhadas::AdicionaPaginaEmBranco() {
  if (FPaginaEmBranco != 0) {
    FSaida.AppendPageCopies(FPaginaEmBranco, 1);
    return;
  }
  FArquivoEmBranco.Write(PdfDePaginaEmBranco(FormatoDaUltimaPagina(FOrigem)));
  FArquivoEmBranco.SetPosition(0);
  FEmBranco.LoadFromStream(FArquivoEmBranco);
  FSaida.AppendPagesFrom(FEmBranco, "1");
  FPaginaEmBranco = FSaida.GetPageCount();
}

void TCopiasCompartilhadas::Etiqueta(int indice, const std::vector<std::string>& linhas) {
  pdf::StampLabelLines(FSaida, linhas, FPrimeirasPaginas.at(static_cast<std::size_t>(indice)));
}

void TCopiasCompartilhadas::Grava(const fs::path& arquivo) { GravaCompacto(FSaida, arquivo); }

void TCopiasCompartilhadas::GravaCopia(int indice, const fs::path& arquivo) {
  pdf::TgtPDFDocument copia;
  copia.AppendPagesFrom(FSaida, Intervalo(FPrimeirasPaginas.at(static_cast<std::size_t>(indice)),
                                          FPaginasPorCopia));
  GravaCompacto(copia, arquivo);
}

}  // namespace rotulix::app
