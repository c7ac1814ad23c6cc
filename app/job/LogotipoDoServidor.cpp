/*
 * Asks the server for the logo through a remote call, then reads it from the ARQUIVO field of a
 * data set; a missing or null field gives an empty string.
 */
#include "app/job/LogotipoDoServidor.h"

#include "remote/ClientDataSet.h"
#include "remote/ConexaoServidor.h"
#include "remote/DataSets.h"
#include "remote/SMGeralClient.h"

namespace rotulix::app {

std::string LogotipoDoServidor(remote::TConexaoServidor& conexao) {
  remote::TClientDataSet cdsLogotipoQuelt(remote::datasets::cdsLogotipoQuelt, conexao);
  conexao.SetConnected(true);
  remote::TSMGeralClient proxy(conexao);
  proxy.RetornaLogotipoQuelt();
  cdsLogotipoQuelt.Close();
  cdsLogotipoQuelt.Open();
  const auto arquivo = cdsLogotipoQuelt.FindField("ARQUIVO");
  return arquivo && !arquivo->IsNull() ? arquivo->AsBytes() : std::string();
}

}  // namespace rotulix::app
