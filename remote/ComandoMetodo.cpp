/*
 * Collects a method's inputs by ordinal, sends them over the connection and keeps the outputs of
 * the last successful call for Saida.
 */
#include "remote/ComandoMetodo.h"

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "remote/ConexaoServidor.h"
#include "remote/RemoteErrors.h"

namespace rotulix::remote {

TComandoMetodo::TComandoMetodo(TConexaoServidor& conexao) : FConexao(conexao) {}

void TComandoMetodo::Prepare() {
  if (CommandType != kServerMethod)
    throw ERemoteError(platform::FormatText(_("command type not supported: {0}"), CommandType));
  if (Text.find('.') == std::string::npos) {
    throw ERemoteError(platform::FormatText(_("method name without the server class: {0}"), Text));
  }
  FPrepared = true;
}

void TComandoMetodo::SetEntrada(int ordinal, TTipoDado tipo, TValor valor) {
  if (ordinal < 0) throw ERemoteError(_("negative ordinal"));
  if (static_cast<std::size_t>(ordinal) >= FEntradas.size()) {
    // Filling the gaps with nulls keeps each index equal to its ordinal: setting ordinal 2 first
    // creates 0, 1 and 2, and the last is then overwritten.
    for (int i = static_cast<int>(FEntradas.size()); i <= ordinal; ++i) {
      FEntradas.push_back({i, TTipoDado::tdWideString, std::monostate{}});
    }
  }
  FEntradas[ordinal] = {ordinal, tipo, std::move(valor)};
}

void TComandoMetodo::ExecuteUpdate() {
  // The type and the name are checked here when the caller has not called Prepare.
  if (!FPrepared) Prepare();
  FSaidas = FConexao.ExecutaMetodo(Text, FEntradas);
}

const TValor& TComandoMetodo::Saida(int ordinal) const {
  // Looked up by the ordinal each output carries, not by its place in the list.
  for (const auto& saida : FSaidas) {
    if (saida.Ordinal == ordinal) return saida.Valor;
  }
  throw EProtocolError(
      platform::FormatText(_("the server did not return parameter {0} of {1}"), ordinal, Text));
}

}  // namespace rotulix::remote
