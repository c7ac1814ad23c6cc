#include "app/job/CopiasCompartilhadas.h"

#include "pdf/facade/LabelStamps.h"
#include "platform/JPEGImage.h"

namespace rotulix::app {

namespace fs = std::filesystem;

namespace {

std::string Intervalo(int primeira, int quantidade) {
  return std::to_string(primeira) + "-" + std::to_string(primeira + quantidade - 1);
}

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

TCopiasCompartilhadas::TCopiasCompartilhadas(const fs::path& origem, const std::string& senha)
    : FArquivoOrigem(origem), FSenha(senha) {
  FSaida.LoadFromFile(origem, senha);
  FPaginasPorCopia = FSaida.GetPageCount();
  FFormatoFinal = FormatoDaUltimaPagina(FSaida);
}

void TCopiasCompartilhadas::NovoModelo(const std::string& logotipoJpeg) {
  // Decoded before anything is added: a logo that is not a JPEG picture
  // ends the job with the decoder's reason.
  platform::TBitmap logotipo = platform::DecodeJpeg(logotipoJpeg);
  int primeira = 1;  // the source's own pages are the first copy
  if (FPrimeiraDoModelo != 0) {
    if (!FOrigem.IsLoaded()) FOrigem.LoadFromFile(FArquivoOrigem, FSenha);
    primeira = FSaida.GetPageCount() + 1;
    FSaida.AppendPagesFrom(FOrigem, Intervalo(1, FPaginasPorCopia));
  }
  pdf::StampLogoAndRule(FSaida, logotipo, primeira, primeira + FPaginasPorCopia - 1);
  FPrimeiraDoModelo = primeira;
  FLogotipoDoModelo = logotipoJpeg;
  FLogotipos.push_back(std::move(logotipo));
}

void TCopiasCompartilhadas::AdicionaCopia(const std::string& logotipoJpeg) {
  if (FPrimeiraDoModelo == 0 || logotipoJpeg != FLogotipoDoModelo) {
    NovoModelo(logotipoJpeg);
    FCopias.push_back({FPrimeiraDoModelo, FLogotipos.size() - 1, {}});
    return;
  }
  const int primeira = FSaida.GetPageCount() + 1;
  FSaida.AppendPageCopies(FPrimeiraDoModelo, FPaginasPorCopia);
  FCopias.push_back({primeira, FLogotipos.size() - 1, {}});
}

void TCopiasCompartilhadas::AdicionaPaginaEmBranco() {
  if (FPaginaEmBranco != 0) {
    FSaida.AppendPageCopies(FPaginaEmBranco, 1);
    return;
  }
  FArquivoEmBranco.Write(PdfDePaginaEmBranco(FFormatoFinal));
  FArquivoEmBranco.SetPosition(0);
  FEmBranco.LoadFromStream(FArquivoEmBranco);
  FSaida.AppendPagesFrom(FEmBranco, "1");
  FPaginaEmBranco = FSaida.GetPageCount();
}

void TCopiasCompartilhadas::Etiqueta(int indice, const std::vector<std::string>& linhas) {
  TCopia& copia = FCopias.at(static_cast<std::size_t>(indice));
  pdf::StampLabelLines(FSaida, linhas, copia.primeiraPagina);
  copia.linhas = linhas;
}

void TCopiasCompartilhadas::Grava(const fs::path& arquivo) { GravaCompacto(FSaida, arquivo); }

void TCopiasCompartilhadas::GravaCopia(int indice, const fs::path& arquivo) {
  const TCopia& copia = FCopias.at(static_cast<std::size_t>(indice));
  pdf::TgtPDFDocument documento;
  documento.LoadFromFile(FArquivoOrigem, FSenha);
  pdf::StampLabelledCopy(documento, copia.linhas, FLogotipos.at(copia.logotipo));
  GravaCompacto(documento, arquivo);
}

}  // namespace rotulix::app
