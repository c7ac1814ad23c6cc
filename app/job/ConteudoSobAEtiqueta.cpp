#include "app/job/ConteudoSobAEtiqueta.h"

#include <algorithm>

#include "app/job/LayoutDaEtiqueta.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/page/PDPageInk.h"

namespace rotulix::app {

namespace {

std::string NomeDoTipo(pdf::TgtPaintKind tipo) {
  switch (tipo) {
    case pdf::TgtPaintKind::Text:
      return "texto";
    case pdf::TgtPaintKind::Image:
      return "imagem";
    case pdf::TgtPaintKind::Annotation:
      return "anotação";
    case pdf::TgtPaintKind::Path:
    case pdf::TgtPaintKind::Shading:
      break;
  }
  return "desenho";
}

// "texto, imagem e anotação no alto, à esquerda, onde vão as linhas da
// etiqueta".
std::string OQueECoberto(const std::vector<std::string>& achados) {
  std::string lista;
  for (std::size_t i = 0; i < achados.size(); ++i) {
    if (i > 0) lista += i + 1 == achados.size() ? " e " : ", ";
    lista += achados[i];
  }
  return lista + " no alto, à esquerda, onde vão as linhas da etiqueta";
}

constexpr const char* kComoNaoCobrir =
    "Para não cobrir nada, deixe livre o alto da página 1 do PDF de origem.";

}  // namespace

std::vector<std::string> ConteudoSobAEtiqueta(pdf::TgtPDDocument& documento, double margemMm) {
  pdf::TgtPDPage* pagina = documento.GetPageCount() > 0 ? documento.GetPage(1) : nullptr;
  if (!pagina) throw pdf::ExNoPages();
  const pdf::TgtPageFrame quadro = pdf::FrameOf(pdf::FormatOf(*pagina));
  const pdf::TgtPageBox faixa = NaPagina(quadro, MedidasDaEtiqueta(quadro, margemMm).linhas);
  std::vector<std::string> achados;
  for (const pdf::TgtInkFinding& achado : pdf::FindInkInBox(*pagina, faixa)) {
    const std::string tipo = NomeDoTipo(achado.kind);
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
  return "Aviso: a etiqueta vai cobrir parte do conteúdo da página 1 (" + OQueECoberto(achados) +
         "); as cópias são feitas assim mesmo. " + kComoNaoCobrir;
}

std::string PerguntaConteudoCoberto(const std::vector<std::string>& achados) {
  return "A etiqueta vai cobrir parte do conteúdo da página 1 (" + OQueECoberto(achados) + "). " +
         kComoNaoCobrir + "\r\rGerar o PDF etiquetado assim mesmo?";
}

}  // namespace rotulix::app
