#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/Translation.h"
#include "remote/DataModulo.h"

namespace CLI {
class App;
}  // namespace CLI

namespace rotulix::cli {

// Options of the verbs that talk to the application server:
//   --server HOST:PORT  (else ROTULIX_SERVER, the config file, 127.0.0.1:2017)
//   --user LOGIN        (required)
//   --password-file F   (else ROTULIX_PASSWORD, else a prompt; never an argument)
//   --tls               (else "tls = yes" in the config file; its "tls-ca = FILE"
//                        names the authority that signs the server's certificate)
struct TOpcoesServidorCli {
  std::optional<std::string> servidor;
  std::string usuario;
  std::optional<std::string> arquivoSenha;
  bool tls = false;
};

// Declares the options above on a verb of the table; --user is required
// there when usuarioObrigatorio (label checks it itself: its roster road
// takes no server).
void DeclaraOpcoesServidor(CLI::App& verbo, TOpcoesServidorCli& opcoes, bool usuarioObrigatorio);

// Refuses (UsageError) a password given as an argument.
void RecusaSenhaNaLinha(const std::vector<std::string>& args);

// Connects and signs in as the server's sign-in window does: BuscaProfessor,
// then RetornaID_PROFESSOR when the name comes back. Raises
// std::runtime_error when the credentials are refused, UsageError without
// --user.
std::unique_ptr<remote::TDataModulo> EntraNoServidor(const TOpcoesServidorCli& opcoes);

// The common part of the verbs' usage lines (a message id).
inline constexpr const char* kUsoServidor =
    N_("[--server HOST:PORT] [--tls] --user LOGIN [--password-file FILE]");

}  // namespace rotulix::cli
