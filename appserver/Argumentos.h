#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rotulix::appserver {

// The arguments of one rotulix-server verb: positional values and
// "--option VALUE" pairs, checked against the options the verb knows.
class TArgumentos {
 public:
  // Raises std::invalid_argument on an unknown option or a missing value.
  TArgumentos(const std::vector<std::string>& argumentos, const std::set<std::string>& comValor,
              const std::set<std::string>& semValor = {});

  const std::vector<std::string>& Posicionais() const { return FPosicionais; }
  std::optional<std::string> Opcao(const std::string& nome) const;
  bool Marcado(const std::string& nome) const { return FMarcas.contains(nome); }

 private:
  std::vector<std::string> FPosicionais;
  std::map<std::string, std::string> FOpcoes;
  std::set<std::string> FMarcas;
};

}  // namespace rotulix::appserver
