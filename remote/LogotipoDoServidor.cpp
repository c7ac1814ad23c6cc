/*
 * Fetches the logo in two steps on one connection: the proxy call makes the server select it, then
 * reopening the data set reads the row, so the call must precede Open.
 */
#include "remote/LogotipoDoServidor.h"

#include "remote/ClientDataSet.h"
#include "remote/ConexaoServidor.h"
#include "remote/DataSets.h"
#include "remote/SMGeralClient.h"

namespace rotulix::remote {

std::string LogotipoDoServidor(remote::TConexaoServidor& conexao) {
  TClientDataSet cdsLogotipoQuelt(datasets::cdsLogotipoQuelt, conexao);
  conexao.SetConnected(true);
  TSMGeralClient proxy(conexao);
  proxy.RetornaLogotipoQuelt();
  cdsLogotipoQuelt.Close();
  cdsLogotipoQuelt.Open();
  const auto arquivo = cdsLogotipoQuelt.FindField("ARQUIVO");
  // A missing ARQUIVO field and a null one both give an empty string.
  return arquivo && !arquivo->IsNull() ? arquivo->AsBytes() : std::string();
}

}  // namespace rotulix::remote
