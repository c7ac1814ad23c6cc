#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace rotulix::appserver {

// What was given to one rotulix-server verb, read from its parsed
// subcommand of the command-line table (MontaLinhaDeComando). Options and
// positionals are named as in the table ("--db", "DB").
class TArgumentos {
 public:
  explicit TArgumentos(const CLI::App& verbo) : FVerbo(verbo) {}

  // The value given last, or nothing when the option was not given.
  std::optional<std::string> Opcao(const std::string& nome) const;
  // A required positional or option, which the parser made sure of.
  std::string Valor(const std::string& nome) const;
  bool Marcado(const std::string& nome) const;
  bool Quieto() const { return Marcado("--quiet"); }
  // The option as a whole number of at least `minimo`, `padrao` when it was
  // not given; raises std::invalid_argument for anything else.
  int Numero(const std::string& nome, int minimo, int padrao) const;

 private:
  const CLI::App& FVerbo;
};

}  // namespace rotulix::appserver
