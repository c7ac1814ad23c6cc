#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "appserver/LimitadorDeEntradas.h"
#include "appserver/RegrasDeEntrada.h"

namespace rotulix::appserver {

class TPoolBancoDados;

// The sign-in throttle of the servers that share one PostgreSQL database:
// the rules of TControleDeEntradas over records kept in that database, so
// that several servers behind a load balancer allow together no more
// guesses than one would. Each decision runs in one transaction that
// locks the attempt's records one by one in key order, making each that is
// missing in the same step, and writes back only those; so decisions never
// deadlock, and one given up for another all the same (a deadlock, a
// serialization failure) is taken again, and at last asked about again
// (a zero wait), never refused as a failure. The time is the database's
// clock, which all servers share; an attempt that has to wait is refused
// after a look without locks. A check in flight on a server that stopped
// is taken as finished once its pair has been quiet for a minute. When
// the database cannot be reached, attempts are refused: Admite raises
// EBancoOcupado, which the server answers as busy. Records are
// forgotten after a quiet Bloqueio, and at most maximoRegistros are kept.
class TControleCompartilhado : public TLimitadorDeEntradas {
 public:
  TControleCompartilhado(TPoliticaEntradas politica, TPoolBancoDados& bancos,
                         std::size_t maximoRegistros = 200000);

  std::optional<std::chrono::seconds> Admite(std::string_view login, const std::string& grupo,
                                             TPrioridadeEntrada& prioridade) override;
  void Conferido(std::string_view login, const std::string& grupo, bool entrou) override;
  void NaoConferido(std::string_view login, const std::string& grupo) override;

 private:
  class TNoBanco;
  using TMudanca = std::function<void(TRegistrosDeEntrada&, const TChavesDeEntrada&,
                                      TRegistroDeEntrada::TInstante)>;
  // Changes the attempt's records, locked, in one transaction; logs
  // seFalhar when the database fails.
  void MudaTravados(std::string_view login, const std::string& grupo, const char* seFalhar,
                    const TMudanca& muda);
  void Arruma();

  TRegrasDeEntrada FRegras;
  TPoolBancoDados& FBancos;
  const std::size_t FMaximo;
  std::atomic<unsigned> FDecisoes{0};
};

}  // namespace rotulix::appserver
