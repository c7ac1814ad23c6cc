/*
 * Runs the general services by server method name, each through a command held in its own member.
 */
#include "remote/SMGeralClient.h"

#include "remote/ValorLeitura.h"

namespace rotulix::remote {

void TSMGeralClient::BuscaDataServer() {
  Comando(FBuscaDataServerCommand, "TSMGeral.BuscaDataServer").ExecuteUpdate();
}

std::int32_t TSMGeralClient::RetornaAnoServidor() {
  auto& comando = Comando(FRetornaAnoServidorCommand, "TSMGeral.RetornaAnoServidor");
  comando.ExecuteUpdate();
  // With no inputs, the result is output 0; a null reads as year 0.
  return ValorComoInteiro(comando.Saida(0));
}

void TSMGeralClient::RetornaLogotipoQuelt() {
  Comando(FRetornaLogotipoQueltCommand, "TSMGeral.RetornaLogotipoQuelt").ExecuteUpdate();
}

}  // namespace rotulix::remote
