#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pdf/draw/DocumentDrawing.h"
#include "pdf/page/PDPage.h"
#include "pdf/text/ShapedLine.h"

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

// Raised before any copy is made when the visible area of page 1 cannot
// hold a label that identifies the student; the text names the page's size.
class EEtiquetaNaoCabe : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The printable margin the label keeps from every visible edge, in
// millimetres, unless the user asks for another.
inline constexpr double kMargemPadraoMm = 5;
// The widest margin that leaves room for three lines of 7 pt above the
// rule.
inline constexpr double kMargemMaximaMm = 9;
double MilimetrosEmPontos(double milimetros);

// A rectangle of the page as displayed: points from the top-left corner of
// the visible area, Y downwards.
struct TRetangulo {
  double esquerda = 0;
  double topo = 0;
  double direita = 0;
  double base = 0;
};

// The rectangle of a page of that frame in the page's user space.
pdf::TgtPageBox NaPagina(const pdf::TgtPageFrame& quadro, const TRetangulo& retangulo);

// Where the parts of the label go on a page of a given frame.
struct TMedidasDaEtiqueta {
  TRetangulo linhas;  // the band the lines stay in
  TRetangulo caixas;  // where their white boxes may reach: the band, out to the margin
  TRetangulo logotipo;
  double reguaY = 0;  // the rule's centre
  double reguaInicio = 0;
  double reguaFim = 0;
  double reguaEspessura = 0;
};

// Where the label goes on a page of that frame with a margin of margemMm.
TMedidasDaEtiqueta MedidasDaEtiqueta(const pdf::TgtPageFrame& quadro, double margemMm);

// One line of the label as it is set: its text shaped, its size, and where
// its top-left corner lies.
struct TLinhaPosta {
  pdf::TgtShapedLine linha;
  double corpo = 0;
  double esquerda = 0;
  double topo = 0;
  double base = 0;  // where its baseline lies
  // The opaque white box it is printed on.
  TRetangulo caixa;
};

// The label of a copy, placed on the page as displayed (points from the
// top-left corner of the visible area, the crop box within the media box,
// turned as a viewer shows it), over the page's own content:
// - the lines ("Aluno: ...", "Turma: ...", "Disciplina: ...", or the
//   teacher's line) on page 1, in Calibri, each on an opaque white box of
//   its own extent, between the margin and the rule: 12 pt with 15 pt
//   between the lines when there is room, closer and smaller (not under
//   7 pt) within a printable margin;
// - the rule, 2 pt wide, 52.5 pt below the top, from the lines' left edge
//   to before the logo (or to 593.25 pt on a page where the logo ends
//   above it);
// - the logo, 75 x 48 pt, in the top right corner of every page, inside
//   the margin.
// With a margin of 0 everything stands where earlier versions put it: the
// lines 7.5 pt from the left and the top, the logo in the corner.
//
// A line too long for the width before the logo is set smaller, down to
// 7 pt; then the name goes on onto a second line; only past that is the
// end cut with "…" (with a warning through OnAviso), never the RM, the
// first two words of the name, or the first word of another line. A page
// where that cannot be done is refused (EEtiquetaNaoCabe).
class TLayoutDaEtiqueta {
 public:
  explicit TLayoutDaEtiqueta(pdf::TgtFontChain& fontes, double margemMm = kMargemPadraoMm);

  pdf::TgtFontChain& Fontes() const { return FFontes; }
  double MargemMm() const { return FMargemMm; }

  // Warnings for the run, such as a name cut short.
  std::function<void(const std::string&)> OnAviso;

  // Raises ESemFonte naming quem (the student) and the characters when a
  // line has characters no installed font shows.
  void VerificaFontes(const std::vector<std::string>& linhas, const std::string& quem);
  // Raises EEtiquetaNaoCabe when the lines cannot be set on a first page
  // of that frame.
  void VerificaEspaco(const pdf::TgtPageFrame& quadro, const std::vector<std::string>& linhas,
                      const std::string& quem);

  TMedidasDaEtiqueta Medidas(const pdf::TgtPageFrame& quadro) const {
    return MedidasDaEtiqueta(quadro, FMargemMm);
  }
  // The lines as they are set on a first page of that frame; raises
  // EEtiquetaNaoCabe. Warnings (a line cut) go to avisos.
  std::vector<TLinhaPosta> Arruma(const pdf::TgtPageFrame& quadro,
                                  const std::vector<std::string>& linhas, const std::string& quem,
                                  std::vector<std::string>* avisos) const;

  // The lines on page, in an overlay stream of their own; quem names the
  // copy in warnings.
  void DesenhaLinhas(pdf::TgtDocumentDrawing& desenho, int pagina,
                     const std::vector<std::string>& linhas, const std::string& quem);
  // The logo on pages primeira to ultima and the rule on primeira.
  void DesenhaLogotipoERegua(pdf::TgtDocumentDrawing& desenho, pdf::TgtImageHandle logotipo,
                             int primeira, int ultima);
  // A whole labelled copy: the logo (JPEG bytes) on every page, the rule
  // and then the lines on page 1; then the fonts are embedded. logotipos,
  // when given, receives the data of the stream that draws the logo on
  // each page.
  void EtiquetaDocumento(pdf::TgtDocumentDrawing& desenho, const std::vector<std::string>& linhas,
                         const std::string& logotipoJpeg, const std::string& quem,
                         std::vector<std::string>* logotipos = nullptr);

 private:
  void Avisa(const std::string& texto) {
    if (OnAviso) OnAviso(texto);
  }

  pdf::TgtFontChain& FFontes;
  double FMargemMm;
};

}  // namespace rotulix::app
