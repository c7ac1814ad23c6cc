/*
 * Adds or replaces one user from the command line. The options are checked before the database is
 * opened, and the schema is prepared before the password is read, so a failure in either comes
 * before anyone has to type one.
 */
#include <iostream>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/Esquema.h"
#include "appserver/Usuarios.h"
#include "appserver/Verbos.h"
#include "remote/LeituraSenha.h"

namespace rotulix::appserver {

int VerboAddUser(const TArgs& args) {
  const TArgumentos argumentos(args, {"--name", "--teacher", "--password-file"}, {"--staff"});
  if (argumentos.Posicionais().size() != 2) throw std::invalid_argument("DB and LOGIN are required");
  const auto nome = argumentos.Opcao("--name");
  const auto professor = argumentos.Opcao("--teacher");
  if (!nome) throw std::invalid_argument("--name is required");
  // Equal means both were given or neither was; exactly one of the two must be present.
  if (professor.has_value() == argumentos.Marcado("--staff")) {
    throw std::invalid_argument("give either --teacher ID or --staff");
  }
  const auto banco = AbreBanco(argumentos.Posicionais()[0], TBancoDados::TModo::bmCriarSeFaltar);
  PreparaEsquema(*banco);
  const auto senha = remote::LeSenha({argumentos.Opcao("--password-file"), "ROTULIX_PASSWORD", "Nova senha: "});
  // Without --teacher the identifier is -1, which marks staff. GravaUsuario still refuses an empty
  // login, a short password or an unknown teacher.
  GravaUsuario(*banco,
               {argumentos.Posicionais()[1], senha, *nome, professor ? std::stoi(*professor) : -1});
  std::cout << "User " << argumentos.Posicionais()[1] << " saved.\n";
  return kSaidaOk;
}

}  // namespace rotulix::appserver
