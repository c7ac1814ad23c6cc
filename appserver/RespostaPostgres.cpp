#include "appserver/RespostaPostgres.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>

namespace rotulix::appserver {
namespace {

using TRelogio = std::chrono::steady_clock;

bool Falhou(const PGresult* resultado) {
  const auto estado = PQresultStatus(resultado);
  return estado == PGRES_FATAL_ERROR || estado == PGRES_BAD_RESPONSE;
}

// Waits until the socket has bytes to read or the deadline passes; false
// on the deadline.
bool EsperaLeitura(PGconn* conexao, const TEsperaPostgres& espera) {
  for (;;) {
    int milissegundos = -1;
    if (espera.Prazo) {
      const auto resta = std::chrono::ceil<std::chrono::milliseconds>(*espera.Prazo - TRelogio::now());
      if (resta.count() <= 0) return false;
      milissegundos = static_cast<int>(std::min<std::int64_t>(resta.count(), 60'000));
    }
    pollfd descritor{PQsocket(conexao), POLLIN, 0};
    const int prontos = ::poll(&descritor, 1, milissegundos);
    if (prontos > 0) return true;
    if (prontos < 0 && errno != EINTR) return true;  // PQconsumeInput reports the fault
  }
}

// True once a whole result can be taken without blocking.
bool AguardaResultado(PGconn* conexao, const TEsperaPostgres& espera) {
  while (PQisBusy(conexao) != 0) {
    if (!EsperaLeitura(conexao, espera)) return false;
    if (PQconsumeInput(conexao) == 0) return true;  // broken: PQgetResult says so
  }
  return true;
}

}  // namespace

std::optional<TResultado> EsperaResultado(PGconn* conexao, const TEsperaPostgres& espera) {
  TResultado escolhido;
  for (;;) {
    if (!AguardaResultado(conexao, espera)) return std::nullopt;
    TResultado proximo(PQgetResult(conexao));
    if (!proximo) break;
    if (!escolhido || !Falhou(escolhido.get())) escolhido = std::move(proximo);
  }
  return escolhido;
}

}  // namespace rotulix::appserver
