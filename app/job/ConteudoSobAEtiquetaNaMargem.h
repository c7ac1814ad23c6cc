#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rotulix::app {

// ConteudoSobAEtiqueta for the label the job sets with a margin of
// margemMm, in the job's own fonts: for callers that hold no layout (the
// window asks before it starts the job).
std::vector<std::string> ConteudoSobAEtiquetaNaMargem(const std::filesystem::path& origem,
                                                      const std::string& senha, double margemMm);

}  // namespace rotulix::app
