/*
 * Holds the table of methods that clients may call and finds one by its name. An entry describes
 * the call; those with work of their own also carry a function, which gets the session through
 * TContexto. The table is built once and then only read.
 */
#include "appserver/Metodos.h"

#include <ctime>

#include "appserver/BancoDados.h"
#include "appserver/Sessao.h"
#include "remote/RemoteErrors.h"
#include "remote/ValorLeitura.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

using remote::TParametro;
using remote::TTipoDado;
constexpr auto kTexto = TTipoDado::tdWideString;
constexpr auto kInteiro = TTipoDado::tdInt32;

// Folds only A to Z: "Ana" matches "ANA", while accented letters must agree byte for byte.
bool MesmoLogin(std::string_view a, std::string_view b) {
  auto minuscula = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (minuscula(a[i]) != minuscula(b[i])) return false;
  }
  return true;
}

// The year is that of the server's local time zone. tm_year counts from 1900, so 125 gives 2025.
std::vector<TParametro> RetornaAnoServidor(TContexto&, const std::vector<TParametro>&) {
  const std::time_t agora = std::time(nullptr);
  std::tm local{};
  localtime_r(&agora, &local);
  return {{0, kInteiro, static_cast<std::int32_t>(local.tm_year + 1900)}};
}

// Answers for the signed-in user only: the identifier comes from the session.
std::vector<TParametro> RetornaID_PROFESSOR(TContexto& contexto,
                                            const std::vector<TParametro>& entradas) {
  // Needs a signed-in session and one input, neither of which is tested here; the table entry
  // declares both.
  const auto& usuario = *contexto.Sessao.Usuario;
  if (!MesmoLogin(remote::ValorComoTexto(entradas[0].Valor), usuario.Login)) {
    throw remote::EServerError(_("RetornaID_PROFESSOR tells only the signed-in user"));
  }
  return {{1, kInteiro, static_cast<std::int32_t>(usuario.IdProfessor)}};
}

// Built on the first call, which C++ makes safe between threads. An empty Executa throws when
// called, so it has to be tested first.
const std::vector<TMetodo>& Metodos() {
  static const std::vector<TMetodo> metodos{
      {"TSMGeral.BuscaDataServer", {}, "", false, {}},
      {"TSMGeral.RetornaAnoServidor", {}, "", false, RetornaAnoServidor},
      {"TSMGeral.RetornaLogotipoQuelt", {}, "TSMGeral.dspFDLogotipoQuelt", false, {}},
      {"TSMRotulix.ListaTurmas",
       {kTexto, kTexto, kTexto, kTexto, kTexto},
       "TSMRotulix.dspListaTurmas",
       false,
       {}},
      {"TSMRotulix.SelecionaTurma", {kInteiro, kTexto}, "TSMRotulix.dspSelecionaTurma", false, {}},
      {"TSMRotulix.AlunosDaTurma", {kInteiro, kInteiro}, "TSMRotulix.dspAlunosDaTurma", false, {}},
      {"TSMRotulix.BuscaProfessor", {kTexto, kTexto}, "", true, {}, true},
      {"TSMRotulix.RetornaID_PROFESSOR",
       {kTexto},
       "TSMRotulix.dspProfessor",
       false,
       RetornaID_PROFESSOR},
      {"TSMRotulix.SelecionaDisciplinaTurma",
       {kInteiro, kInteiro},
       "TSMRotulix.dspSelecionaDisciplinaTurma",
       false,
       {}},
      {"TSMRotulix.ListaDisciplinasTurmas",
       {kInteiro, kTexto},
       "TSMRotulix.dspListaDisciplinaTurma",
       false,
       {}},
  };
  return metodos;
}

}  // namespace

// The match is exact, case included. The pointer stays valid because the table is static and does
// not change.
const TMetodo* ProcuraMetodo(std::string_view nome) {
  for (const auto& metodo : Metodos()) {
    if (metodo.Nome == nome) return &metodo;
  }
  return nullptr;
}

}  // namespace rotulix::appserver
