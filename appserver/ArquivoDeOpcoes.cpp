/*
 * Parses a settings file into name and value pairs that look like command-line options. The file
 * is read whole under a size limit, then each line is trimmed, stripped of its comment, split at
 * '=' and checked against the permitted names. The first bad line ends the parse with an
 * exception, so a caller never gets a partial list. A name given twice yields two entries.
 */
#include "appserver/ArquivoDeOpcoes.h"
#include "appserver/ValorMostrado.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace rotulix::appserver {
namespace {

std::string_view SemBrancos(std::string_view texto) {
  const auto inicio = texto.find_first_not_of(" \t\r");
  // A blank text has to leave here, because substr would throw with npos as its start.
  if (inicio == std::string_view::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(" \t\r") - inicio + 1);
}

std::string Conteudo(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) throw std::runtime_error(platform::FormatText(_("cannot read {0}"), arquivo.string()));
  std::string conteudo;
  // Asking for one byte more than the limit tells a file of exactly 65536 bytes, which is
  // accepted, from a longer one, without relying on a reported file size.
  conteudo.resize(kMaiorArquivoDeOpcoes + 1);
  entrada.read(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
  conteudo.resize(static_cast<std::size_t>(entrada.gcount()));
  if (conteudo.size() > kMaiorArquivoDeOpcoes) {
    throw std::runtime_error(platform::FormatText(_("{0} is longer than {1} KiB"), arquivo.string(),
                                                  kMaiorArquivoDeOpcoes / 1024));
  }
  return conteudo;
}

constexpr std::string_view kMarcaDeOrdem = "\xEF\xBB\xBF";

// The line without its comment: from a '#' at its start or after a blank.
std::string_view SemComentario(std::string_view linha) {
  for (std::size_t i = 0; i < linha.size(); ++i) {
    if (linha[i] == '#' && (i == 0 || linha[i - 1] == ' ' || linha[i - 1] == '\t'))
      return linha.substr(0, i);
  }
  return linha;
}

}  // namespace

std::vector<TOpcaoDoArquivo> OpcoesDoArquivo(const std::filesystem::path& arquivo,
                                             const std::set<std::string>& permitidas) {
  auto texto = Conteudo(arquivo);
  if (texto.starts_with(kMarcaDeOrdem)) texto.erase(0, kMarcaDeOrdem.size());
  std::istringstream linhas(texto);
  std::vector<TOpcaoDoArquivo> opcoes;
  std::string linha;
  for (int numero = 1; std::getline(linhas, linha); ++numero) {
    // The inner trim also removes the '\r' of a CRLF ending, and the outer one the blanks left
    // before a comment: "  threads = 4  # four" becomes "threads = 4". The result is a view into
    // linha and holds only until the next getline.
    const auto conteudo = SemBrancos(SemComentario(SemBrancos(linha)));
    if (conteudo.empty()) continue;
    const auto onde = arquivo.string() + ":" + std::to_string(numero);
    const auto igual = conteudo.find('=');
    if (igual == std::string_view::npos)
      throw std::invalid_argument(platform::FormatText(_("{0}: expected \"name = value\""), onde));
    const auto nome = "--" + std::string(SemBrancos(conteudo.substr(0, igual)));
    if (!permitidas.contains(nome)) {
      // Only the name is repeated, cut short: the rest of the line may be anything.
      throw std::invalid_argument(
          platform::FormatText(_("{0}: unknown setting \"{1}\""), onde, ValorMostrado(nome.substr(2))));
    }
    const auto valor = SemBrancos(conteudo.substr(igual + 1));
    // Skipped only after the name was checked, so a misspelled name is refused even when its value
    // is empty.
    if (valor.empty()) continue;
    opcoes.push_back({nome, std::string(valor), numero});
  }
  return opcoes;
}

}  // namespace rotulix::appserver
