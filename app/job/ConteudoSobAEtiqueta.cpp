/*
 * Finds what page 1 already shows where the label's lines will go, and words the warning or the
 * question about it. The search turns the label's measures into a box on the page, looks for ink
 * in that box and reduces the findings to a list of kinds. The two text functions take that list
 * and share the same sentence parts, so the warning and the question name the content alike.
 */
#include "app/job/ConteudoSobAEtiqueta.h"

#include <algorithm>

#include "app/job/LayoutDaEtiqueta.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/page/PDPageInk.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

namespace {

// Paths and shadings share one word. The names come out already translated: they are meant for
// showing, not for comparing with fixed strings.
std::string NomeDoTipo(pdf::TgtPaintKind tipo) {
  switch (tipo) {
    case pdf::TgtPaintKind::Text:
      return _("text");
    case pdf::TgtPaintKind::Image:
      return _("image");
    case pdf::TgtPaintKind::Annotation:
      return _("annotation");
    case pdf::TgtPaintKind::Path:
    case pdf::TgtPaintKind::Shading:
      break;
  }
  return _("drawing");
}

// "texto, imagem e anotação no alto, à esquerda, onde vão as linhas da
// etiqueta".
std::string OQueECoberto(const std::vector<std::string>& achados) {
  // The first item stands alone, the last is joined with "and", those between with commas: text,
  // image, annotation grows from "text" to "text, image" to "text, image and annotation". Testing
  // i == 0 first keeps a single item free of the "and".
  std::string lista;
  for (std::size_t i = 0; i < achados.size(); ++i) {
    lista = i == 0                    ? achados[i]
            : i + 1 == achados.size() ? platform::FormatText(_("{0} and {1}"), lista, achados[i])
                                      : lista + ", " + achados[i];
  }
  return platform::FormatText(_("{0} at the top left, where the label's lines go"), lista);
}

const char* ComoNaoCobrir() {
  return _("To cover nothing, leave the top of page 1 of the source PDF free.");
}

}  // namespace

std::vector<std::string> ConteudoSobAEtiqueta(pdf::TgtPDDocument& documento, double margemMm) {
  pdf::TgtPDPage* pagina = documento.GetPageCount() > 0 ? documento.GetPage(1) : nullptr;
  if (!pagina) throw pdf::ExNoPages();
  const pdf::TgtPageFrame quadro = pdf::FrameOf(pdf::FormatOf(*pagina));
  // Only the box of the label's lines is searched, moved from the label's measures to the page's
  // own coordinates.
  const pdf::TgtPageBox faixa = NaPagina(quadro, MedidasDaEtiqueta(quadro, margemMm).linhas);
  std::vector<std::string> achados;
  for (const pdf::TgtInkFinding& achado : pdf::FindInkInBox(*pagina, faixa)) {
    const std::string tipo = NomeDoTipo(achado.kind);
    // Compared by word, so a path and a shading together give one "drawing"; the list keeps the
    // order in which the kinds were first found.
    if (std::find(achados.begin(), achados.end(), tipo) == achados.end()) achados.push_back(tipo);
  }
  return achados;
}

std::vector<std::string> ConteudoSobAEtiqueta(const std::filesystem::path& origem,
                                              const std::string& senha, double margemMm) {
  pdf::TgtPDFDocument documento;
  documento.LoadFromFile(origem, senha);
  if (!documento.GetPDDocument()) throw pdf::ExNoPages();
  return ConteudoSobAEtiqueta(*documento.GetPDDocument(), margemMm);
}

std::string TextoConteudoCoberto(const std::vector<std::string>& achados) {
  return platform::FormatText(
      _("Warning: the label will cover part of the content of page 1 ({0}); the copies are made "
        "all the same. {1}"),
      OQueECoberto(achados), ComoNaoCobrir());
}

std::string PerguntaConteudoCoberto(const std::vector<std::string>& achados) {
  return platform::FormatText(
      _("The label will cover part of the content of page 1 ({0}). {1}\r\rMake the labelled PDF "
        "all the same?"),
      OQueECoberto(achados), ComoNaoCobrir());
}

}  // namespace rotulix::app
