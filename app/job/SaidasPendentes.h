#pragma once

#include <filesystem>
#include <utility>
#include <vector>

namespace rotulix::app {

// Output files written beside their final names first and renamed into
// place together at the end, so that a job that fails or is cancelled
// half-way leaves none of them behind and every existing file as it was.
class TSaidasPendentes {
 public:
  TSaidasPendentes() = default;
  // Removes every temporary file that was not renamed into place.
  ~TSaidasPendentes();
  TSaidasPendentes(const TSaidasPendentes&) = delete;
  TSaidasPendentes& operator=(const TSaidasPendentes&) = delete;

  // A new temporary name beside destino, for the caller to write; Confirma
  // renames it onto destino.
  std::filesystem::path Prepara(const std::filesystem::path& destino);

  // Renames every prepared file onto its final name, in the order they
  // were prepared. A failed rename throws; the files not yet renamed are
  // then removed.
  void Confirma();

 private:
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> FPendentes;
};

}  // namespace rotulix::app
