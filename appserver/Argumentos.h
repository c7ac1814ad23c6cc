#pragma once

#include <climits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace CLI {
class App;
}

namespace rotulix::appserver {

// Where the settings file gave an option's value, by the option's name
// ("--threads"): "FILE:LINE".
using TOrigensDoArquivo = std::map<std::string, std::string>;

// What was given to one rotulix-server verb, read from its parsed
// subcommand of the command-line table (MontaLinhaDeComando). Options and
// positionals are named as in the table ("--db", "DB").
class TArgumentos {
 public:
  explicit TArgumentos(const CLI::App& verbo, TOrigensDoArquivo doArquivo = {})
      : FVerbo(verbo), FDoArquivo(std::move(doArquivo)) {}

  // The value given last, or nothing when the option was not given.
  std::optional<std::string> Opcao(const std::string& nome) const;
  // A required positional or option, which the parser made sure of.
  std::string Valor(const std::string& nome) const;
  bool Marcado(const std::string& nome) const;
  bool Quieto() const { return Marcado("--quiet"); }
  // The option as a whole number from `minimo` to `maximo`, `padrao` when
  // it was not given; raises ErroDoValor for anything else.
  int Numero(const std::string& nome, int minimo, int padrao) const {
    return Numero(nome, minimo, INT_MAX, padrao);
  }
  int Numero(const std::string& nome, int minimo, int maximo, int padrao) const;

  // The refusal of the value given to `nome`, which names where it came
  // from and repeats it (escaped, cut short):
  //   --threads "2147483647": MOTIVO
  //   /etc/rotulix/rotulix-server.conf:4: threads = "2147483647": MOTIVO
  // Every check of a value raises this, so that each says the same.
  std::invalid_argument ErroDoValor(const std::string& nome, const std::string& motivo) const;

 private:
  const CLI::App& FVerbo;
  TOrigensDoArquivo FDoArquivo;
};

}  // namespace rotulix::appserver
