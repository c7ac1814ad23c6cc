#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rotulix::pdf {
class TgtPDDocument;
}

namespace rotulix::app {

// What of page 1's own content (text, drawings, images judged by their
// samples: a scan's white margin is not ink) and annotations lies where the
// label goes with a margin of margemMm; each entry names one kind
// ("texto", "desenho", "imagem", "anotação"). Empty: the label covers
// nothing.
std::vector<std::string> ConteudoSobAEtiqueta(pdf::TgtPDDocument& documento, double margemMm);
// The same for a file; senha opens a protected one.
std::vector<std::string> ConteudoSobAEtiqueta(const std::filesystem::path& origem,
                                              const std::string& senha, double margemMm);

// The warning for what ConteudoSobAEtiqueta found: "A etiqueta vai cobrir
// parte do conteúdo da página 1 …".
std::string TextoConteudoCoberto(const std::vector<std::string>& achados);
// The same told before any copy, as a question: "A etiqueta vai cobrir
// parte do conteúdo da página 1 … Gerar o PDF etiquetado assim mesmo?".
std::string PerguntaConteudoCoberto(const std::vector<std::string>& achados);

}  // namespace rotulix::app
