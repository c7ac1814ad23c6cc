#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pdf/draw/DocumentDrawing.h"

namespace rotulix::pdf {
class TgtFontChain;
}

namespace rotulix::app {

// Raised before any copy is made when a line of the label has characters
// that no installed font can show.
class ESemFonte : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The label of a copy, as it is placed on the page as displayed (points
// from the top-left corner of the visible area):
// - the lines ("Aluno: ...", "Turma: ...", "Disciplina: ...", or the
//   teacher's line) under the content of the copy's first page, 12 pt
//   Calibri, 7.5 pt from the left, their tops 7.5, 22.5 and 37.5 pt from
//   the top;
// - the rule, 2 pt wide, from (7.5, 52.5) to (593.25, 52.5) over the
//   content of the first page (ending at the visible edge on a narrower
//   page);
// - the logo, 75 x 48 pt, in the top right corner of every page, over the
//   content.
// A line that would run under the logo is set smaller, down to 7 pt, and
// past that cut with "…"; on a page too small for the label (under
// 100 x 60 pt visible) everything is scaled down to fit. Both are reported
// through OnAviso.
class TLayoutDaEtiqueta {
 public:
  explicit TLayoutDaEtiqueta(pdf::TgtFontChain& fontes) : FFontes(fontes) {}

  pdf::TgtFontChain& Fontes() const { return FFontes; }

  // Warnings for the run, such as a name cut short.
  std::function<void(const std::string&)> OnAviso;

  // Raises ESemFonte naming quem (the student) and the characters when a
  // line has characters no installed font shows.
  void VerificaFontes(const std::vector<std::string>& linhas, const std::string& quem);

  // The lines on page; quem names the copy in warnings.
  void DesenhaLinhas(pdf::TgtDocumentDrawing& desenho, int pagina,
                     const std::vector<std::string>& linhas, const std::string& quem);
  // The logo on pages primeira to ultima and the rule on primeira.
  void DesenhaLogotipoERegua(pdf::TgtDocumentDrawing& desenho, pdf::TgtImageHandle logotipo,
                             int primeira, int ultima);
  // A whole labelled copy: the lines and the rule on page 1, the logo
  // (JPEG bytes) on every page; then the fonts are embedded.
  void EtiquetaDocumento(pdf::TgtDocumentDrawing& desenho, const std::vector<std::string>& linhas,
                         const std::string& logotipoJpeg, const std::string& quem);

 private:
  void Avisa(const std::string& texto) {
    if (OnAviso) OnAviso(texto);
  }

  pdf::TgtFontChain& FFontes;
};

}  // namespace rotulix::app
