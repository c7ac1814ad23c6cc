#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rotulix::app {

class TLayoutDaEtiqueta;

// What of page 1's own content (text, drawings, images judged by their
// samples: a scan's white margin is not ink) and annotations lies where the
// label goes with layout's margin; each entry names one kind ("texto",
// "desenho", "imagem", "anotação"). Empty: the label covers nothing.
// senha opens a protected source.
std::vector<std::string> ConteudoSobAEtiqueta(const std::filesystem::path& origem,
                                              const std::string& senha,
                                              const TLayoutDaEtiqueta& layout);

// The warning for what ConteudoSobAEtiqueta found: "A etiqueta vai cobrir
// parte do conteúdo da página 1 …".
std::string TextoConteudoCoberto(const std::vector<std::string>& achados);
// The same told before any copy, as a question: "A etiqueta vai cobrir
// parte do conteúdo da página 1 … Gerar o PDF etiquetado assim mesmo?".
std::string PerguntaConteudoCoberto(const std::vector<std::string>& achados);

}  // namespace rotulix::app
