#pragma once

#include <cstdint>
#include <memory>

#include "remote/DSAdminClient.h"

namespace rotulix::remote {

// Proxy of the server class TSMGeral (general services).
class TSMGeralClient : public TDSAdminClient {
 public:
  using TDSAdminClient::TDSAdminClient;

  void BuscaDataServer();
  std::int32_t RetornaAnoServidor();
  // Selects the institution's logo for cdsLogotipoQuelt.
  void RetornaLogotipoQuelt();

 private:
  std::unique_ptr<TComandoMetodo> FBuscaDataServerCommand;
  std::unique_ptr<TComandoMetodo> FRetornaAnoServidorCommand;
  std::unique_ptr<TComandoMetodo> FRetornaLogotipoQueltCommand;
};

}  // namespace rotulix::remote
