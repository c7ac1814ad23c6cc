#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <libpq-fe.h>

namespace rotulix::appserver {

struct TLiberaResultado {
  void operator()(PGresult* resultado) const { PQclear(resultado); }
};
using TResultado = std::unique_ptr<PGresult, TLiberaResultado>;

// The answer to what was just sent on the connection (PQsendQuery and its
// kin), read without blocking past the deadline: the first failed result
// of the batch, else its last one (empty when the connection broke before
// any). Nothing when the deadline passed first: the connection is then
// unusable for another statement, since the answer may still arrive.
struct TEsperaPostgres {
  std::optional<std::chrono::steady_clock::time_point> Prazo;
};
std::optional<TResultado> EsperaResultado(PGconn* conexao, const TEsperaPostgres& espera);

}  // namespace rotulix::appserver
