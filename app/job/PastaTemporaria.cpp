#include "app/job/PastaTemporaria.h"

#include <stdlib.h>

#include <cctype>
#include <system_error>

namespace rotulix::app {

namespace fs = std::filesystem;

TPastaTemporaria::TPastaTemporaria() {
  std::string modelo = (fs::temp_directory_path() / "rotulix-XXXXXX").string();
  if (!::mkdtemp(modelo.data())) {
    throw std::system_error(errno, std::generic_category(),
                            "não foi possível criar a pasta temporária");
  }
  FCaminho = modelo;
}

TPastaTemporaria::~TPastaTemporaria() {
  Limpa();
}

fs::path TPastaTemporaria::NovoArquivo(const std::string& nome, const std::string& extensao) {
  std::string base;
  for (char c : nome.substr(0, 64)) {
    const auto u = static_cast<unsigned char>(c);
    base += std::isalnum(u) || c == '-' || c == '_' ? c : '_';
  }
  if (base.empty()) base = "_";
  std::string candidato = base;
  for (int n = 2; FNomes.count(candidato + extensao); ++n)
    candidato = base + "_" + std::to_string(n);
  FNomes.insert(candidato + extensao);
  return FCaminho / (candidato + extensao);
}

void TPastaTemporaria::Limpa() noexcept {
  std::error_code ignorado;
  for (const std::string& nome : FNomes) fs::remove(FCaminho / nome, ignorado);
  FNomes.clear();
  if (!FCaminho.empty()) fs::remove(FCaminho, ignorado);  // only when empty
}

}  // namespace rotulix::app
