/*
 * Gathers the inputs of one server method, has the connection execute it and keeps the outputs for
 * reading. ExecuteUpdate prepares the command itself when the caller has not.
 */
#include "remote/ComandoMetodo.h"

#include "remote/ConexaoServidor.h"
#include "remote/RemoteErrors.h"

namespace rotulix::remote {

TComandoMetodo::TComandoMetodo(TConexaoServidor& conexao) : FConexao(conexao) {}

void TComandoMetodo::Prepare() {
  if (CommandType != kServerMethod) throw ERemoteError("tipo de comando não suportado: " + CommandType);
  if (Text.find('.') == std::string::npos) {
    throw ERemoteError("nome de método sem a classe do servidor: " + Text);
  }
  FPrepared = true;
}

void TComandoMetodo::SetEntrada(int ordinal, TTipoDado tipo, TValor valor) {
  if (ordinal < 0) throw ERemoteError("ordinal negativo");
  if (static_cast<std::size_t>(ordinal) >= FEntradas.size()) {
    // Placeholders keep each entry's index equal to its ordinal: setting ordinal 2 first creates
    // null entries 0 and 1.
    for (int i = static_cast<int>(FEntradas.size()); i <= ordinal; ++i) {
      FEntradas.push_back({i, TTipoDado::tdWideString, std::monostate{}});
    }
  }
  FEntradas[ordinal] = {ordinal, tipo, std::move(valor)};
}

void TComandoMetodo::ExecuteUpdate() {
  if (!FPrepared) Prepare();
  // If the call throws, the outputs of the previous execution remain.
  FSaidas = FConexao.ExecutaMetodo(Text, FEntradas);
}

const TValor& TComandoMetodo::Saida(int ordinal) const {
  // Found by the ordinal each output carries, not by its place. The reference returned lasts until
  // the next execution replaces FSaidas.
  for (const auto& saida : FSaidas) {
    if (saida.Ordinal == ordinal) return saida.Valor;
  }
  throw EProtocolError("o servidor não devolveu o parâmetro " + std::to_string(ordinal) + " de " +
                       Text);
}

}  // namespace rotulix::remote
