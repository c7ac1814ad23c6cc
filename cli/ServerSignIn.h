#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "remote/DataModulo.h"

namespace rotulix::cli {

// Options of the verbs that talk to the application server:
//   --server HOST:PORT  (else ROTULIX_SERVER, the config file, 127.0.0.1:2017)
//   --user LOGIN        (required)
//   --password-file F   (else ROTULIX_PASSWORD, else a prompt; never an argument)
//   --tls               (else "tls = yes" in the config file; its "tls-ca = FILE"
//                        names the authority that signs the server's certificate)
// plus the verb's own options given in `proprias`.
class TOpcoesServidorCli {
 public:
  // Raises std::invalid_argument on unknown options or missing values.
  TOpcoesServidorCli(const std::vector<std::string>& args, const std::set<std::string>& proprias);

  std::optional<std::string> Opcao(const std::string& nome) const;
  std::string Obrigatoria(const std::string& nome) const;
  bool Tls() const { return FTls; }

 private:
  std::map<std::string, std::string> FOpcoes;
  bool FTls = false;
};

// Connects and signs in as the server's sign-in window does: BuscaProfessor,
// then RetornaID_PROFESSOR when the name comes back. Raises
// std::runtime_error when the credentials are refused.
std::unique_ptr<remote::TDataModulo> EntraNoServidor(const TOpcoesServidorCli& opcoes);

// The common part of the verbs' usage lines.
inline constexpr const char* kUsoServidor =
    "[--server HOST:PORT] [--tls] --user LOGIN [--password-file FILE]";

}  // namespace rotulix::cli
