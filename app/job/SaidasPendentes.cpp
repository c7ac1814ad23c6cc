/*
 * Stages output files under temporary names and renames them into place when the caller confirms.
 * Prepara and CriaPasta record what they add; Confirma takes each file off the list as it is
 * renamed, and the destructor removes the files still listed, and the folders too unless Confirma
 * was called.
 */
#include "app/job/SaidasPendentes.h"

#include "platform/AtomicFile.h"

namespace rotulix::app {

namespace fs = std::filesystem;

TSaidasPendentes::~TSaidasPendentes() {
  std::error_code ignorado;
  for (const auto& [temporario, destino] : FPendentes) fs::remove(temporario, ignorado);
  if (FConfirmado) return;
  // Deepest first; a folder that is not empty stays.
  for (auto pasta = FPastasCriadas.rbegin(); pasta != FPastasCriadas.rend(); ++pasta) {
    fs::remove(*pasta, ignorado);
  }
}

void TSaidasPendentes::CriaPasta(const fs::path& pasta) {
  std::vector<fs::path> faltando;
  for (fs::path p = pasta; !p.empty() && !fs::exists(p); p = p.parent_path()) {
    faltando.push_back(p);
    if (p == p.parent_path()) break;
  }
  // The missing folders were collected from the deepest up, so the reverse walk makes parents
  // first: with only "a" present, "a/b" comes before "a/b/c".
  for (auto p = faltando.rbegin(); p != faltando.rend(); ++p) {
    if (fs::create_directory(*p)) FPastasCriadas.push_back(*p);
  }
}

fs::path TSaidasPendentes::Prepara(const fs::path& destino) {
  FPendentes.emplace_back(platform::TemporaryPathBeside(destino), destino);
  return FPendentes.back().first;
}

void TSaidasPendentes::Confirma() {
  FConfirmado = true;
  while (!FPendentes.empty()) {
    const auto& [temporario, destino] = FPendentes.front();
    fs::rename(temporario, destino);
    FPendentes.erase(FPendentes.begin());
  }
}

}  // namespace rotulix::app
