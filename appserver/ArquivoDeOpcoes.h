#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace rotulix::appserver {

// The largest server configuration file read; a longer one is refused.
inline constexpr std::uintmax_t kMaiorArquivoDeOpcoes = 64 * 1024;

// One "name = value" line of a server configuration file.
struct TOpcaoDoArquivo {
  std::string Nome;  // as on the command line: "--threads"
  std::string Valor;
  int Linha = 0;

  bool operator==(const TOpcaoDoArquivo&) const = default;
};

// The settings of a server configuration file, in the file's order. The
// syntax:
//   - a UTF-8 byte-order mark at the very start is skipped;
//   - blank lines and lines whose first non-blank character is '#' are
//     skipped;
//   - a '#' that starts the line's content or follows a space or a tab
//     starts a comment running to the end of the line; any other '#' is
//     part of the value ("postgresql://u:pa#ss@h/db", "/srv/a#b.db"), so a
//     value holding " #" must be given on the command line (a URL may
//     write '#' as %23);
//   - names with an empty value are skipped.
// Raises std::invalid_argument naming the file and the line for a line
// without '=' or a name whose "--name" is not among `permitidas`, and
// std::runtime_error when the file cannot be read or is longer than
// kMaiorArquivoDeOpcoes.
std::vector<TOpcaoDoArquivo> OpcoesDoArquivo(const std::filesystem::path& arquivo,
                                             const std::set<std::string>& permitidas);

}  // namespace rotulix::appserver
