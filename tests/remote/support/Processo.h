#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace rotulix::test {

struct TResultadoProcesso {
  int Codigo = -1;
  std::string Saida;
  std::string Erros;
};

// Runs a program to its end with extra environment variables and an empty
// standard input, capturing both outputs.
TResultadoProcesso Executa(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& ambiente = {});

// A program running in the background; its standard output comes through a
// pipe. The destructor terminates it (SIGTERM, then SIGKILL) and reaps it.
class TProcessoFilho {
 public:
  // Standard error goes to the file `erros` when one is named.
  explicit TProcessoFilho(const std::vector<std::string>& argv,
                          const std::optional<std::filesystem::path>& erros = std::nullopt);
  ~TProcessoFilho();
  TProcessoFilho(const TProcessoFilho&) = delete;
  TProcessoFilho& operator=(const TProcessoFilho&) = delete;

  // One line of the child's standard output; empty at its end or after the timeout.
  std::string LeLinha(int limiteMs = 10000);
  // Sends SIGTERM and waits; returns the exit code (or -signal).
  int Termina();
  pid_t Pid() const { return FPid; }

 private:
  pid_t FPid = -1;
  int FSaida = -1;
  std::string FPendente;
};

}  // namespace rotulix::test
