#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace rotulix::appserver {

// The largest server configuration file read; a longer one is refused.
inline constexpr std::uintmax_t kMaiorArquivoDeOpcoes = 64 * 1024;

// The settings of a server configuration file as command-line arguments:
// each "name = value" line becomes "--name" "value", in the file's order.
// Blank lines, lines whose first character is '#' and names with an empty
// value are skipped. Raises std::invalid_argument naming the file and the
// line for a line without '=' or a name whose "--name" is not among
// `permitidas`, and std::runtime_error when the file cannot be read or is
// longer than kMaiorArquivoDeOpcoes.
std::vector<std::string> OpcoesDoArquivo(const std::filesystem::path& arquivo,
                                         const std::set<std::string>& permitidas);

}  // namespace rotulix::appserver
