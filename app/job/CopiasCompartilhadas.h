#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "pdf/core/MemoryStream.h"
#include "pdf/facade/PDFDocument.h"

namespace rotulix::app {

// The labelled copies of one source as pages of a single document, for
// compact output. The source is read once; every copy's pages share the
// source's content, fonts and images and the stamped logo and rule (the
// logo is decoded and stamped again only when the bytes handed in change);
// each copy adds only its own pages' dictionaries and its label lines.
//
// Copies are added first and labelled afterwards, so that every copy is
// made from pages that carry no label yet. The source document stays open
// until this object goes: the copies read their stream data from it.
class TCopiasCompartilhadas {
 public:
  // Loads the source (senha opens a protected one; empty: the empty user
  // password).
  TCopiasCompartilhadas(const std::filesystem::path& origem, const std::string& senha);

  int PaginasPorCopia() const { return FPaginasPorCopia; }
  int Copias() const { return static_cast<int>(FPrimeirasPaginas.size()); }

  // Appends a copy of the source with the logo (JPEG bytes; a picture that
  // is not JPEG raises the decoder's error) on every page and the rule on
  // its first page.
  void AdicionaCopia(const std::string& logotipoJpeg);
  // Appends an empty page of the source's last page format (duplex
  // printing).
  void AdicionaPaginaEmBranco();
  // Writes the label lines (UTF-8) on the first page of copy indice (from 0).
  void Etiqueta(int indice, const std::vector<std::string>& linhas);

  // Writes every page, in the order they were added, storing identical
  // objects once.
  void Grava(const std::filesystem::path& arquivo);
  // Writes copy indice alone.
  void GravaCopia(int indice, const std::filesystem::path& arquivo);

 private:
  void NovoModelo(const std::string& logotipoJpeg);

  pdf::TgtPDFDocument FOrigem;
  pdf::TgtPDFDocument FSaida;
  int FPaginasPorCopia = 0;
  // The copy the next ones are made from, and the logo bytes it carries.
  int FPrimeiraDoModelo = 0;
  std::string FLogotipoDoModelo;
  std::vector<int> FPrimeirasPaginas;
  // The duplex blank page, once made, and the file it comes from (which
  // the page reads as the copies read the source).
  int FPaginaEmBranco = 0;
  pdf::TgtMemoryStream FArquivoEmBranco;
  pdf::TgtPDFDocument FEmBranco;
};

}  // namespace rotulix::app
