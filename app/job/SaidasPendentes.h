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
  // Removes every temporary file that was not renamed into place, and
  // the folders made for them when left empty.
  ~TSaidasPendentes();
  TSaidasPendentes(const TSaidasPendentes&) = delete;
  TSaidasPendentes& operator=(const TSaidasPendentes&) = delete;

  // A new temporary name beside destino, for the caller to write; Confirma
  // renames it onto destino.
  std::filesystem::path Prepara(const std::filesystem::path& destino);

  // Makes pasta (and its missing parents) for files to come; what this
  // made goes again unless Confirma ran.
  void CriaPasta(const std::filesystem::path& pasta);

  // Renames every prepared file onto its final name, in the order they
  // were prepared. A failed rename throws; the files not yet renamed are
  // then removed.
  void Confirma();

 private:
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> FPendentes;
  std::vector<std::filesystem::path> FPastasCriadas;  // deepest last
  bool FConfirmado = false;
};

}  // namespace rotulix::app
