#include "appserver/PoolBancoDados.h"

#include "appserver/Esquema.h"

namespace rotulix::appserver {

TPoolBancoDados::TPoolBancoDados(std::filesystem::path arquivo) : FArquivo(std::move(arquivo)) {
  TBancoDados banco(FArquivo, TBancoDados::TModo::bmAbrirExistente);
  VerificaEsquema(banco);
}

TBancoDados& TPoolBancoDados::DaThread() {
  std::lock_guard trava(FTrava);
  auto& banco = FConexoes[std::this_thread::get_id()];
  if (!banco) banco = std::make_unique<TBancoDados>(FArquivo, TBancoDados::TModo::bmAbrirExistente);
  return *banco;
}

}  // namespace rotulix::appserver
