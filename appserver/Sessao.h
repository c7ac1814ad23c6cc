#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "appserver/Usuarios.h"
#include "remote/Valor.h"

namespace rotulix::appserver {

// What the server keeps for one client connection: whether it has greeted,
// who signed in on it, and for each provider the parameters of the last
// call that selects its rows ("TSMRotulix.dspAlunosDaTurma" -> IdTurma, IdDisciplina).
struct TSessao {
  bool Saudada = false;
  std::optional<TUsuario> Usuario;
  std::map<std::string, std::vector<remote::TValor>, std::less<>> Selecoes;
};

}  // namespace rotulix::appserver
