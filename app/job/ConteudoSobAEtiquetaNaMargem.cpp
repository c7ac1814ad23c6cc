/*
 * Builds the label's font chain and a layout for the given margin, both living for one call, and
 * passes that layout on with the file and its password.
 */
#include "app/job/ConteudoSobAEtiquetaNaMargem.h"

#include "app/job/ConteudoSobAEtiqueta.h"
#include "app/job/Etiquetagem.h"
#include "app/job/LayoutDaEtiqueta.h"
#include "pdf/text/FontChain.h"

namespace rotulix::app {

std::vector<std::string> ConteudoSobAEtiquetaNaMargem(const std::filesystem::path& origem,
                                                      const std::string& senha, double margemMm) {
  pdf::TgtFontChain fontes(kFonteDaEtiqueta);
  const TLayoutDaEtiqueta layout(fontes, margemMm);
  return ConteudoSobAEtiqueta(origem, senha, layout);
}

}  // namespace rotulix::app
