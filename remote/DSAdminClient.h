#pragma once

#include <memory>
#include <string_view>

#include "remote/ComandoMetodo.h"

namespace rotulix::remote {

class TConexaoServidor;

// Base of the server proxies: it keeps the connection and creates each
// method's command on its first use (type "DataSnap.ServerMethod", text the
// method's name as sent, then prepared). The commands belong to the proxy.
class TDSAdminClient {
 public:
  explicit TDSAdminClient(TConexaoServidor& conexao) : FConexao(conexao) {}
  virtual ~TDSAdminClient() = default;
  TDSAdminClient(const TDSAdminClient&) = delete;
  TDSAdminClient& operator=(const TDSAdminClient&) = delete;

 protected:
  TComandoMetodo& Comando(std::unique_ptr<TComandoMetodo>& comando, std::string_view nome);

 private:
  TConexaoServidor& FConexao;
};

}  // namespace rotulix::remote
