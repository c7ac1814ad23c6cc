#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/job/PaginaEmBranco.h"

namespace rotulix::app {

// How many pages a file has and the format of its last one.
struct TPaginasDaOrigem {
  int quantidade = 0;
  pdf::TgtPageFormat formatoFinal;
};

// Loads the file into documento (senha opens a protected one), reads its
// pages and resets documento.
TPaginasDaOrigem LePaginasDaOrigem(pdf::TgtPDFDocument& documento,
                                   const std::filesystem::path& arquivo, const std::string& senha);

// The files to merge for duplex printing: each copy starts on a front
// side, so when copies have an odd number of pages every copy but the last
// is followed by paginaEmBranco (a one-page file). With an even number the
// list comes back as it was.
std::vector<std::string> ListaFrenteEVerso(const std::vector<std::string>& copias,
                                           int paginasPorCopia, const std::string& paginaEmBranco);

}  // namespace rotulix::app
