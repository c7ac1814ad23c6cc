#include "appserver/PoolBancoDados.h"

#include <algorithm>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Esquema.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

// How long a piece of work waits for a connection when all are lent.
constexpr std::chrono::seconds kEsperaPorConexao{30};

}  // namespace

TEmprestimoBanco::~TEmprestimoBanco() {
  if (FDevolve) FPool->Devolve(*FBanco);
}

TPoolBancoDados::TPoolBancoDados(std::string endereco, int tamanho)
    : FEndereco(std::move(endereco)), FTamanho(static_cast<std::size_t>(std::max(1, tamanho))) {
  auto banco = AbreBanco(FEndereco, TBancoDados::TModo::bmAbrirExistente);
  FTipo = banco->Dialeto().Tipo;
  AtualizaEsquema(*banco);
  if (FTipo == TTipoBanco::Postgres) FLivres.push_back(std::move(banco));
}

TPoolBancoDados::~TPoolBancoDados() = default;

TEmprestimoBanco TPoolBancoDados::Empresta() {
  std::unique_lock trava(FTrava);
  if (FTipo == TTipoBanco::Sqlite) {
    auto& banco = FDasThreads[std::this_thread::get_id()];
    if (!banco) banco = AbreBanco(FEndereco, TBancoDados::TModo::bmAbrirExistente);
    return {*this, *banco, false};
  }
  const bool temVez = FDevolvido.wait_for(trava, kEsperaPorConexao, [this] {
    return !FLivres.empty() || FEmprestados.size() + FAbrindo < FTamanho;
  });
  if (!temVez) throw EBancoDados(_("no free connection to the database"));
  std::unique_ptr<TBancoDados> banco;
  if (!FLivres.empty()) {
    banco = std::move(FLivres.back());
    FLivres.pop_back();
  } else {
    // Reserved before the slow connect, which runs without the lock.
    ++FAbrindo;
    trava.unlock();
    try {
      banco = AbreBanco(FEndereco, TBancoDados::TModo::bmAbrirExistente);
    } catch (...) {
      trava.lock();
      --FAbrindo;
      FDevolvido.notify_one();
      throw;
    }
    trava.lock();
    --FAbrindo;
  }
  TBancoDados& referencia = *banco;
  FEmprestados.emplace(&referencia, std::move(banco));
  return {*this, referencia, true};
}

void TPoolBancoDados::Devolve(TBancoDados& banco) {
  std::unique_ptr<TBancoDados> devolvido;
  {
    std::lock_guard trava(FTrava);
    const auto achado = FEmprestados.find(&banco);
    if (achado == FEmprestados.end()) return;
    devolvido = std::move(achado->second);
    FEmprestados.erase(achado);
    if (devolvido->Utilizavel()) FLivres.push_back(std::move(devolvido));
  }
  FDevolvido.notify_one();
  // A broken connection is closed here, outside the lock.
}

}  // namespace rotulix::appserver
