#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "appserver/Usuarios.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {

class TBancoDados;
struct TSessao;

// A sign-in whose password still has to be checked. The check is slow on
// purpose, so the connection hands it to the hashing threads and answers
// with ConcluiEntrada once it is done (or with RecusaEntrada when the check
// cannot run). An unknown login carries the dummy hash, so that it costs
// as much as a known one.
struct TPedidoDeEntrada {
  std::int64_t Id = 0;
  std::string Login;
  std::string Senha;
  std::optional<TUsuario> Usuario;
  std::string Hash;
};

struct TResposta {
  std::string Conteudo;
  bool Encerra = false;                       // close the connection once the answer is written
  std::optional<TPedidoDeEntrada> Entrada{};  // set instead of Conteudo: a sign-in to check
};

// The answer to a request the database could not serve in time (see
// EBancoOcupado): the same request may be sent again.
inline constexpr const char* kBancoOcupado =
    N_("server busy: the database did not answer in time; try again in a moment");

// Answers one frame of a connection: the greeting first, then calls and
// fetches. Every failure becomes an error answer; only a bad greeting ends
// the connection. Any BuscaProfessor, well-formed or not, first signs the
// connection out and forgets its selections.
TResposta AtendeQuadro(TBancoDados& banco, TSessao& sessao, std::string_view conteudo,
                       const std::string& hashFicticio);

// The answer to a checked sign-in: the user's name when the password
// matched a known login (the session is then signed in), else empty.
TResposta ConcluiEntrada(TSessao& sessao, const TPedidoDeEntrada& pedido, bool senhaConfere);

// A sign-in refused without checking (too many failures, server busy): an
// error answer, and the connection stays signed out.
TResposta RecusaEntrada(const TPedidoDeEntrada& pedido, std::string_view mensagem);

}  // namespace rotulix::appserver
