#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/job/LayoutDaEtiqueta.h"
#include "app/job/VerificacaoDaSaida.h"
#include "pdf/draw/DocumentDrawing.h"
#include "pdf/facade/PDFDocument.h"

namespace rotulix::app {

// The labelled copies of one source as pages of a single document, for
// compact output. The output starts as the source itself (so it keeps the
// source's settings, its protection included) and its pages are the first
// copy; every further copy is a set of pages that share the source's
// content, fonts and images and the stamped logo and rule with the first,
// each adding only its page dictionaries and its label lines. The logo is
// stored once per output and stamped again only when the bytes handed in
// change; the label's fonts are one subset each for the whole output.
//
// Copies are added first and labelled afterwards, so that every copy is
// made from pages that carry no label yet. The source file must stay in
// place until the output has been written: pages are read from it.
class TCopiasCompartilhadas {
 public:
  // Loads the source (senha opens a protected one; empty: the empty user
  // password). Every save asks cancelado between objects and stops with
  // pdf::ExSaveCancelled when it answers true.
  TCopiasCompartilhadas(const std::filesystem::path& origem, const std::string& senha,
                        TLayoutDaEtiqueta& layout, pdf::TgtPDSaveCancelCheck cancelado = {});

  int PaginasPorCopia() const { return FPaginasPorCopia; }

  // Appends a copy of the source with the logo (JPEG bytes; a picture that
  // is not JPEG raises the decoder's error) on every page and the rule on
  // its first page.
  void AdicionaCopia(const std::string& logotipoJpeg);
  // Appends an empty page of the source's last page format (duplex
  // printing).
  void AdicionaPaginaEmBranco();
  // Writes the label lines (UTF-8) on the first page of copy indice (from
  // 0); quem names the copy in warnings.
  void Etiqueta(int indice, const std::vector<std::string>& linhas, const std::string& quem);

  // Writes every page, in the order they were added.
  void Grava(const std::filesystem::path& arquivo);
  // The copies labelled so far, as Grava writes them.
  std::vector<TCopiaGravada> Gravadas() const;
  // Writes copy indice alone, as the source stamped with its label and
  // logo; returns it as written there.
  TCopiaGravada GravaCopia(int indice, const std::filesystem::path& arquivo);

 private:
  struct TCopia {
    int primeiraPagina = 0;
    std::size_t logotipo = 0;  // in FLogotipos
    std::vector<std::string> linhas;
    std::string quem;
    std::string etiqueta;  // the data of its label's stream
  };

  void NovoModelo(const std::string& logotipoJpeg);

  std::filesystem::path FArquivoOrigem;
  std::string FSenha;
  TLayoutDaEtiqueta& FLayout;
  pdf::TgtPDSaveCancelCheck FCancelado;
  pdf::TgtPDFDocument FSaida;
  std::unique_ptr<pdf::TgtDocumentDrawing> FDesenho;
  // The source once more, for a copy with another logo; loaded when needed.
  pdf::TgtPDFDocument FOrigem;
  int FPaginasPorCopia = 0;
  pdf::TgtPageFormat FFormatoFinal;
  // The copy the next ones are made from, and the logo bytes it carries.
  int FPrimeiraDoModelo = 0;
  std::vector<std::string> FLogotipos;
  // For each logo, the data of the streams that draw it on each page.
  std::vector<std::vector<std::string>> FDesenhosDoLogotipo;
  std::vector<TCopia> FCopias;
  // The duplex blank page, once made.
  int FPaginaEmBranco = 0;
};

}  // namespace rotulix::app
