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

TPoolBancoDados::TPoolBancoDados(std::string endereco, int tamanho,
                                 std::chrono::milliseconds tempoLimite)
    : FEndereco(std::move(endereco)),
      FTamanho(static_cast<std::size_t>(std::max(1, tamanho))),
      FTempoLimite(tempoLimite) {
  auto banco = Abre();
  FTipo = banco->Dialeto().Tipo;
  AtualizaEsquema(*banco);
  if (FTipo == TTipoBanco::Postgres) FLivres.push_back(std::move(banco));
}

TPoolBancoDados::~TPoolBancoDados() = default;

std::unique_ptr<TBancoDados> TPoolBancoDados::Abre() const {
  return AbreBanco(FEndereco, TBancoDados::TModo::bmAbrirExistente, FTempoLimite);
}

TEmprestimoBanco TPoolBancoDados::Empresta() {
  std::unique_lock trava(FTrava);
  if (FTipo == TTipoBanco::Sqlite) {
    auto& banco = FDasThreads[std::this_thread::get_id()];
    if (!banco) banco = Abre();
    return {*this, *banco, false};
  }
  const bool temVez = FDevolvido.wait_for(trava, kEsperaPorConexao, [this] {
    return !FLivres.empty() || FEmprestados.size() + FAbrindo < FTamanho;
  });
  if (!temVez) throw EBancoOcupado(_("no free connection to the database"));
  // Connections left broken while they were idle (the database restarted)
  // are closed rather than lent.
  std::erase_if(FLivres, [](const auto& livre) { return !livre->Utilizavel(); });
  std::unique_ptr<TBancoDados> banco;
  if (!FLivres.empty()) {
    banco = std::move(FLivres.back());
    FLivres.pop_back();
  } else {
    // Reserved before the slow connect, which runs without the lock.
    ++FAbrindo;
    trava.unlock();
    try {
      banco = Abre();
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
    // An unusable connection is not put back, but its place is free again, so a waiter is woken
    // either way and may open a new one.
    if (devolvido->Utilizavel()) FLivres.push_back(std::move(devolvido));
  }
  FDevolvido.notify_one();
  // A broken connection is closed here, outside the lock.
}

}  // namespace rotulix::appserver
