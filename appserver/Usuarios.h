#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "appserver/HashSenha.h"

namespace rotulix::appserver {

class TBancoDados;

// A user as a session sees it once signed in.
struct TUsuario {
  std::string Login;
  std::string Nome;
  int IdProfessor = -1;  // -1: staff, who see every class
};

struct TNovoUsuario {
  std::string Login;
  std::string Senha;
  std::string Nome;
  int IdProfessor = -1;
  int Iteracoes = kIteracoesPadrao;
};

// Adds or replaces a user; a teacher identifier must name an existing
// teacher. Raises EBancoDados otherwise.
void GravaUsuario(TBancoDados& banco, const TNovoUsuario& usuario);

// The user when the login exists and the password matches it.
std::optional<TUsuario> AutenticaUsuario(TBancoDados& banco, std::string_view login,
                                         std::string_view senha);

}  // namespace rotulix::appserver
