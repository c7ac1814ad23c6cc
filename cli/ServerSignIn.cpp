/*
 * Declares the options for reaching the application server and signs a teacher in with them.
 * EntraNoServidor resolves the server, builds the data module, reads the password and checks the
 * login over that module's connection. The caller receives ownership of a module that already
 * carries the teacher's id; a failed sign-in ends in an exception instead.
 */
#ifdef ROTULIX_HAVE_REMOTE
#include "cli/ServerSignIn.h"

#include <CLI/CLI.hpp>
#include <stdexcept>

#include "cli/UsageError.h"
#include "remote/ConfiguracaoServidor.h"
#include "remote/LeituraSenha.h"
#include "remote/SMRotulixClient.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {

void DeclaraOpcoesServidor(CLI::App& verbo, TOpcoesServidorCli& opcoes, bool usuarioObrigatorio) {
  verbo
      .add_option_function<std::string>(
          "--server", [&opcoes](const std::string& valor) { opcoes.servidor = valor; },
          _("The application server (else ROTULIX_SERVER, the configuration file, "
            "127.0.0.1:2017)"))
      ->type_name(N_("HOST:PORT"));
  verbo.add_flag("--tls", opcoes.tls, _("Connect to the server over TLS"));
  CLI::Option* usuario =
      verbo.add_option("--user", opcoes.usuario, _("The teacher's login on the server"))
          ->type_name(N_("LOGIN"));
  // With false the parser lets --user be absent, and EntraNoServidor makes the check itself.
  if (usuarioObrigatorio) usuario->required();
  verbo
      .add_option_function<std::string>(
          "--password-file", [&opcoes](const std::string& valor) { opcoes.arquivoSenha = valor; },
          _("Read the user's password from FILE (else ROTULIX_PASSWORD, else the terminal)"))
      ->type_name(N_("FILE"));
}

void RecusaSenhaNaLinha(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // Only the part before "=" is compared, so "--password=x" is refused while --password-file
    // goes through.
    if (arg.substr(0, arg.find('=')) == "--password") {
      throw UsageError(
          _("passwords are not taken on the command line: give --password-file FILE, the "
            "variable ROTULIX_PASSWORD, or type it when asked"));
    }
  }
}

std::unique_ptr<remote::TDataModulo> EntraNoServidor(const TOpcoesServidorCli& opcoes) {
  if (opcoes.usuario.empty()) throw UsageError(platform::FormatText(_("{0} is required"), "--user"));
  const auto servidor = remote::CarregaConfiguracaoServidor(opcoes.servidor, opcoes.tls);
  // The data module connects once; when that failed, the first call below
  // reports why, without connecting again.
  auto dataModulo = std::make_unique<remote::TDataModulo>(servidor);
  const auto senha = remote::LeSenha({opcoes.arquivoSenha});
  // The proxy works over the data module's connection, so the module has to exist first and
  // outlive it.
  remote::TSMRotulixClient proxy(dataModulo->SQLConexaoDataSnapQueltDrevik);
  // An empty answer means that login and password matched no teacher. The id is reset before the
  // exception, which also destroys the module.
  if (proxy.BuscaProfessor(opcoes.usuario, senha).empty()) {
    dataModulo->SetIdProfessorLogado(-1);
    throw std::runtime_error(_("Invalid user or password"));
  }
  // The id is set before the module is handed over, so callers need no further lookup to know who
  // signed in.
  dataModulo->SetIdProfessorLogado(proxy.RetornaID_PROFESSOR(opcoes.usuario));
  return dataModulo;
}

}  // namespace rotulix::cli
#endif
