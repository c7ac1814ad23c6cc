/*
 * Gives a run a private folder with unique file names in it, and deletes them afterwards. The
 * constructor clears leftovers before making the folder, NovoArquivo records each name it returns
 * in FNomes, and Limpa, which the destructor also runs, deletes by that record. A file written
 * there under any other name therefore stays, and keeps the folder with it.
 */
#include "app/job/PastaTemporaria.h"

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <system_error>

#include "platform/Leftovers.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

namespace fs = std::filesystem;

namespace {
const std::string kPrefixo = "rotulix-";
}  // namespace

TPastaTemporaria::TPastaTemporaria() {
  RemoveSobras();
  // mkdtemp replaces the six X in this string itself, so modelo holds the real path afterwards.
  std::string modelo =
      (fs::temp_directory_path() / (kPrefixo + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (!::mkdtemp(modelo.data())) {
    throw std::system_error(errno, std::generic_category(),
                            _("could not make the temporary folder"));
  }
  FCaminho = modelo;
}

void TPastaTemporaria::RemoveSobras() {
  // The process id in the name tells a killed run's folder from a running
  // job's.
  std::error_code erro;
  const fs::path temporaria = fs::temp_directory_path(erro);
  if (!erro) platform::RemoveLeftoverFolders(temporaria, kPrefixo);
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
  // The extension is part of the key: a second "12345" becomes "12345_2.pdf", a third
  // "12345_3.pdf".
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
