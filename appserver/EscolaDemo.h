#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "appserver/HashSenha.h"

namespace rotulix::appserver {

class TBancoDados;

struct TUsuarioDemo {
  std::string Login;
  std::string Senha;
  std::string Nome;
  int IdProfessor;
};

// Fills an empty database with a demo school: two teachers, six classes of
// 30 to 40 students with several subjects each, a staff user and one user
// per teacher, and the demo logo. Class 1 has 40 students, and one of its
// students has a single quote in the RM. Returns the users with the
// passwords given by senhaPara.
std::vector<TUsuarioDemo> CriaEscolaDemo(TBancoDados& banco,
                                         const std::function<std::string(std::string_view login)>& senhaPara,
                                         int iteracoes = kIteracoesPadrao);

}  // namespace rotulix::appserver
