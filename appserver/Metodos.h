#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "remote/ResultadoBusca.h"

namespace rotulix::appserver {

class TBancoDados;
struct TSessao;

struct TContexto {
  TBancoDados& Banco;
  TSessao& Sessao;
};

// A server method: its name as sent, the types of its inputs, the provider
// whose rows its inputs select (if any), whether it is served before sign-in,
// and its own work (if any) returning the outputs by ordinal. The sign-in
// method is marked Entrada: its password check runs apart (see Atendimento.h).
struct TMetodo {
  std::string_view Nome;
  std::vector<remote::TTipoDado> Entradas;
  std::string_view Alimenta;
  bool AntesDoLogin = false;
  std::function<std::vector<remote::TParametro>(TContexto&, const std::vector<remote::TParametro>&)>
      Executa;
  bool Entrada = false;
};

// Every method of TSMGeral and TSMRotulix; nothing when the name is unknown.
const TMetodo* ProcuraMetodo(std::string_view nome);

}  // namespace rotulix::appserver
