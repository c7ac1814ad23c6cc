#pragma once

#include <string>
#include <vector>

#include "remote/ResultadoBusca.h"

namespace rotulix::remote {

class TConexaoServidor;

// One server-method command of a proxy: its text is the method's name as
// sent ("TSMRotulix.ListaTurmas"); inputs are set and outputs read by
// ordinal position.
class TComandoMetodo {
 public:
  static constexpr const char* kServerMethod = "DataSnap.ServerMethod";

  explicit TComandoMetodo(TConexaoServidor& conexao);

  std::string CommandType;
  std::string Text;

  void Prepare();
  bool Prepared() const { return FPrepared; }

  // Inputs are sent in ordinal order; ordinals left unset travel as null.
  void SetEntrada(int ordinal, TTipoDado tipo, TValor valor);
  void ExecuteUpdate();
  // The output of the last execution at this ordinal; raises EProtocolError
  // when the server did not return it.
  const TValor& Saida(int ordinal) const;

 private:
  TConexaoServidor& FConexao;
  bool FPrepared = false;
  std::vector<TParametro> FEntradas;
  std::vector<TParametro> FSaidas;
};

}  // namespace rotulix::remote
