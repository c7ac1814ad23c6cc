/*
 * Turns a server verb's arguments into checked options and uses them to open a signed-in data
 * module. The constructor fills the option map, and EntraNoServidor takes the login, server and
 * password file from it. The caller owns the module returned, which carries both the connection
 * and the teacher's ID that later server calls need.
 */
#ifdef ROTULIX_HAVE_REMOTE
#include "cli/ServerSignIn.h"

#include <stdexcept>

#include "remote/ConfiguracaoServidor.h"
#include "remote/LeituraSenha.h"
#include "remote/SMRotulixClient.h"

namespace rotulix::cli {

TOpcoesServidorCli::TOpcoesServidorCli(const std::vector<std::string>& args,
                                       const std::set<std::string>& proprias) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto& nome = args[i];
    if (nome == "--tls") {
      FTls = true;
      continue;
    }
    const bool conhecida = proprias.contains(nome) || nome == "--server" || nome == "--user" ||
                           nome == "--password-file";
    if (!conhecida) {
      throw std::invalid_argument(nome == "--password"
                                      ? "passwords are not taken on the command line"
                                      : "unknown option " + nome);
    }
    if (i + 1 >= args.size()) throw std::invalid_argument(nome + " needs a value");
    // The next argument is the value whatever it looks like, and the loop skips it. A repeated
    // option keeps the last value.
    FOpcoes[nome] = args[++i];
  }
}

std::optional<std::string> TOpcoesServidorCli::Opcao(const std::string& nome) const {
  const auto achado = FOpcoes.find(nome);
  if (achado == FOpcoes.end()) return std::nullopt;
  return achado->second;
}

std::string TOpcoesServidorCli::Obrigatoria(const std::string& nome) const {
  if (auto valor = Opcao(nome)) return *valor;
  throw std::invalid_argument(nome + " is required");
}

std::unique_ptr<remote::TDataModulo> EntraNoServidor(const TOpcoesServidorCli& opcoes) {
  // Asked for first, so a missing login is reported before any connection is made or a password
  // read.
  const auto usuario = opcoes.Obrigatoria("--user");
  const auto servidor = remote::CarregaConfiguracaoServidor(opcoes.Opcao("--server"), opcoes.Tls());
  // The data module connects once; when that failed, the first call below
  // reports why, without connecting again.
  auto dataModulo = std::make_unique<remote::TDataModulo>(servidor);
  const auto senha = remote::LeSenha({opcoes.Opcao("--password-file")});
  remote::TSMRotulixClient proxy(dataModulo->SQLConexaoDataSnapQueltDrevik);
  // An empty answer means the credentials were refused. The exception then destroys the module, so
  // a caller does not get one that is not signed in.
  if (proxy.BuscaProfessor(usuario, senha).empty()) {
    dataModulo->SetIdProfessorLogado(-1);
    throw std::runtime_error("Usuário ou senha inválidos");
  }
  dataModulo->SetIdProfessorLogado(proxy.RetornaID_PROFESSOR(usuario));
  return dataModulo;
}

}  // namespace rotulix::cli
#endif
