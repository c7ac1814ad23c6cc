/*
 * Creates a proxy's command on first use and returns the same one afterwards.
 */
#include "remote/DSAdminClient.h"

namespace rotulix::remote {

TComandoMetodo& TDSAdminClient::Comando(std::unique_ptr<TComandoMetodo>& comando,
                                        std::string_view nome) {
  if (!comando) {
    auto novo = std::make_unique<TComandoMetodo>(FConexao);
    novo->CommandType = TComandoMetodo::kServerMethod;
    novo->Text = std::string(nome);
    novo->Prepare();
    // Stored only once prepared: if Prepare throws, the slot stays empty for another try.
    comando = std::move(novo);
  }
  return *comando;
}

}  // namespace rotulix::remote
