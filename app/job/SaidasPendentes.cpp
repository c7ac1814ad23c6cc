#include "app/job/SaidasPendentes.h"

#include "platform/AtomicFile.h"

namespace rotulix::app {

namespace fs = std::filesystem;

TSaidasPendentes::~TSaidasPendentes() {
  std::error_code ignorado;
  for (const auto& [temporario, destino] : FPendentes) fs::remove(temporario, ignorado);
}

fs::path TSaidasPendentes::Prepara(const fs::path& destino) {
  FPendentes.emplace_back(platform::TemporaryPathBeside(destino), destino);
  return FPendentes.back().first;
}

void TSaidasPendentes::Confirma() {
  while (!FPendentes.empty()) {
    const auto& [temporario, destino] = FPendentes.front();
    fs::rename(temporario, destino);
    FPendentes.erase(FPendentes.begin());
  }
}

}  // namespace rotulix::app
