/*
 * Sorts a verb's arguments in one pass from left to right into positional values, flags and
 * options with a value; later lookups only read what the constructor stored.
 */
#include "appserver/Argumentos.h"

#include <stdexcept>

namespace rotulix::appserver {

TArgumentos::TArgumentos(const std::vector<std::string>& argumentos, const std::set<std::string>& comValor,
                         const std::set<std::string>& semValor) {
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const auto& argumento = argumentos[i];
    if (!argumento.starts_with("--")) {
      FPosicionais.push_back(argumento);
    } else if (semValor.contains(argumento)) {
      FMarcas.insert(argumento);
    } else if (comValor.contains(argumento)) {
      if (i + 1 >= argumentos.size()) throw std::invalid_argument(argumento + " precisa de um valor");
      // The value is taken as it stands, even if it begins with "--", and the increment keeps the
      // loop from visiting it again. A repeated option keeps its last value.
      FOpcoes[argumento] = argumentos[++i];
    } else {
      throw std::invalid_argument("opção desconhecida: " + argumento);
    }
  }
}

std::optional<std::string> TArgumentos::Opcao(const std::string& nome) const {
  const auto achado = FOpcoes.find(nome);
  if (achado == FOpcoes.end()) return std::nullopt;
  return achado->second;
}

}  // namespace rotulix::appserver
