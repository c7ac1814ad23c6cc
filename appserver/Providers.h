#pragma once

#include <string_view>
#include <vector>

#include "remote/ResultadoBusca.h"

namespace rotulix::appserver {

class TBancoDados;
struct TUsuario;

// A provider: its name ("TSMRotulix.dspAlunosDaTurma"), its fields, and the
// query that returns its rows. The query takes the stored call parameters as
// :p1, :p2, ... and the signed-in user's teacher identifier as
// :professor_sessao (-1 for staff), so a teacher only ever gets rows of the
// classes that the database gives that teacher. A query that matches
// patterns has a PostgreSQL form apart, where LIKE would tell case apart.
struct TProvider {
  std::string_view Nome;
  std::vector<remote::TCampoDef> Campos;
  std::string_view Sql;
  std::string_view SqlPostgres = {};
  // The column of names the rows are ordered by, as a reader of the
  // server's locale expects (the query's order breaks ties); -1 keeps the
  // query's order.
  int ColunaDoNome = -1;
};

// Nothing when the name is unknown.
const TProvider* ProcuraProvider(std::string_view nome);

// Runs the provider's query with the parameters of the call that selected
// its rows, for this user.
remote::TResultadoBusca ExecutaProvider(TBancoDados& banco, const TProvider& provider,
                                        const std::vector<remote::TValor>& parametros,
                                        const TUsuario& usuario);

}  // namespace rotulix::appserver
