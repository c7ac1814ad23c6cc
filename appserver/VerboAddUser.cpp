/*
 * Saves one login with its password, name and teacher id. The options are checked before the
 * database is opened, so a refused command line creates nothing, and the password is asked for
 * only once the schema is ready.
 */
#include <iostream>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/Esquema.h"
#include "appserver/Usuarios.h"
#include "appserver/Verbos.h"
#include "remote/LeituraSenha.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {

int VerboAddUser(CLI::App& verbo) {
  const TArgumentos argumentos(verbo);
  const auto nome = argumentos.Opcao("--name");
  if (!nome) throw std::invalid_argument(_("--name is required"));
  const bool professor = argumentos.Opcao("--teacher").has_value();
  // Equal flags mean that both options or neither were given, and both cases are refused.
  if (professor == argumentos.Marcado("--staff")) {
    throw std::invalid_argument(_("give either --teacher ID or --staff"));
  }
  // Staff are stored with teacher id -1; real ids start at 0.
  const int idProfessor = professor ? argumentos.Numero("--teacher", 0, -1) : -1;
  const auto banco = AbreBanco(argumentos.Valor("DB"), TBancoDados::TModo::bmCriarSeFaltar);
  PreparaEsquema(*banco);
  const auto senha = remote::LeSenha({argumentos.Opcao("--password-file"), "ROTULIX_PASSWORD", _("New password: ")});
  GravaUsuario(*banco, {argumentos.Valor("LOGIN"), senha, *nome, idProfessor});
  if (!argumentos.Quieto()) std::cout << platform::FormatText(_("User {0} saved."), argumentos.Valor("LOGIN")) << "\n";
  return kSaidaOk;
}

}  // namespace rotulix::appserver
