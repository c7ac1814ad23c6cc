// One table of sign-in decisions, taken by the counters in one server's
// memory and by those the servers share in PostgreSQL: both must decide
// alike. The cases need no clock of their own: every wait they look at is
// a lock-out of ten minutes or a lane of a minute.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appserver/AberturaDeBanco.h"
#include "appserver/ControleCompartilhado.h"
#include "appserver/ControleDeEntradas.h"
#include "appserver/Esquema.h"
#include "appserver/PoolBancoDados.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"

namespace rotulix::test {
namespace {

using appserver::TLimitadorDeEntradas;

// Two free failures per pair, which are also its lock-out (for ten
// minutes); four per group; a login under attack checked once a minute
// from groups it has not signed in from.
appserver::TPoliticaEntradas Politica() {
  appserver::TPoliticaEntradas politica;
  politica.FalhasLivres = 2;
  politica.FalhasParaBloqueio = 2;
  politica.Bloqueio = std::chrono::minutes(10);
  politica.FatorEndereco = 2;
  politica.IntervaloLogin = std::chrono::minutes(1);
  return politica;
}

// What one step does: asks whether an attempt may be checked, or ends an
// admitted attempt's check (wrong or right password, or not checked).
enum class TAcao { Admite, Errou, Acertou, NaoConferiu };
enum class TDecisao { Admitida, Aguarda, Recusada };

struct TPasso {
  TAcao Acao;
  const char* Login;
  const char* Grupo;
  TDecisao Esperada = TDecisao::Admitida;
};

TPasso Admite(const char* login, const char* grupo, TDecisao esperada = TDecisao::Admitida) {
  return {TAcao::Admite, login, grupo, esperada};
}
TPasso Errou(const char* login, const char* grupo) { return {TAcao::Errou, login, grupo}; }
TPasso Acertou(const char* login, const char* grupo) { return {TAcao::Acertou, login, grupo}; }
TPasso NaoConferiu(const char* login, const char* grupo) {
  return {TAcao::NaoConferiu, login, grupo};
}

// An attempt admitted and checked at once.
std::vector<TPasso> Falha(const char* login, const char* grupo) {
  return {Admite(login, grupo), Errou(login, grupo)};
}
std::vector<TPasso> Entra(const char* login, const char* grupo) {
  return {Admite(login, grupo), Acertou(login, grupo)};
}

struct TCaso {
  const char* Nome;
  std::vector<std::vector<TPasso>> Passos;
};

const TCaso kCasos[] = {
    {"right passwords at once from one group all go",
     {{Admite("a", "g1"), Admite("b", "g1"), Admite("c", "g1"), Admite("d", "g1"),
       Admite("e", "g1"), Admite("f", "g1")},
      {Acertou("a", "g1"), Acertou("b", "g1"), Acertou("c", "g1"), Acertou("d", "g1"),
       Acertou("e", "g1"), Acertou("f", "g1")},
      Entra("a", "g1")}},
    {"a pair has no more checks in flight than failures left free",
     {{Admite("x", "g1"), Admite("x", "g1"), Admite("x", "g1", TDecisao::Aguarda)},
      {Acertou("x", "g1"), Admite("x", "g1"), Acertou("x", "g1"), Acertou("x", "g1")},
      Entra("x", "g1")}},
    {"an attempt not checked gives its place back",
     {{Admite("x", "g1"), Admite("x", "g1"), NaoConferiu("x", "g1"), Admite("x", "g1")}}},
    {"a success never counts against anyone",
     {Entra("x", "g1"), Entra("x", "g1"), Entra("x", "g1"), Entra("y", "g1"), Entra("x", "g1")}},
    {"a pair is locked out; its owner's group keeps its own lane",
     {Entra("x", "dono"), Falha("x", "g1"), Falha("x", "g1"),
      {Admite("x", "g1", TDecisao::Recusada), Admite("x", "dono")}}},
    {"a success clears its pair",
     {Falha("x", "g1"), Entra("x", "g1"), Falha("x", "g1"), {Admite("x", "g1")}}},
    {"a login under attack is checked once a lane over fresh groups",
     {Entra("x", "dono"), Falha("x", "g1"),
      {Admite("x", "g2"), Admite("x", "g3", TDecisao::Recusada),
       Admite("x", "g1", TDecisao::Recusada), Admite("x", "dono"), Admite("y", "g3")}}},
    {"a group's failures do not hold back its known logins",
     {Entra("dono", "g1"), Falha("s1", "g1"), Falha("s2", "g1"), Falha("s3", "g1"),
      Falha("s4", "g1"), {Admite("dono", "g1")}}},
};

// The counters of the backend, over a fresh database for PostgreSQL.
class DecisoesDeEntrada : public TPorBackend {
 protected:
  std::unique_ptr<TLimitadorDeEntradas> NovoLimitador() {
    if (GetParam() == TBackend::Sqlite)
      return std::make_unique<appserver::TControleDeEntradas>(Politica());
    if (!FBanco) {
      FBanco = std::make_unique<TBancoPostgresDeTeste>();
      appserver::PreparaEsquema(
          *appserver::AbreBanco(FBanco->Url(), appserver::TBancoDados::TModo::bmAbrirExistente));
      FBancos = std::make_unique<appserver::TPoolBancoDados>(FBanco->Url(), 2);
    }
    ExecutaNoBanco(FBanco->Url(), "DELETE FROM controle_entradas; DELETE FROM sucessos_entrada");
    return std::make_unique<appserver::TControleCompartilhado>(Politica(), *FBancos);
  }

  std::unique_ptr<TBancoPostgresDeTeste> FBanco;
  std::unique_ptr<appserver::TPoolBancoDados> FBancos;
};

TDecisao Decisao(const std::optional<std::chrono::seconds>& espera) {
  if (!espera) return TDecisao::Admitida;
  return espera->count() == 0 ? TDecisao::Aguarda : TDecisao::Recusada;
}

const char* Nome(TDecisao decisao) {
  switch (decisao) {
    case TDecisao::Admitida: return "admitted";
    case TDecisao::Aguarda: return "waits for the checks in flight";
    case TDecisao::Recusada: return "refused";
  }
  return "?";
}

TEST_P(DecisoesDeEntrada, BothStoresDecideTheTableAlike) {
  for (const auto& caso : kCasos) {
    SCOPED_TRACE(caso.Nome);
    auto limitador = NovoLimitador();
    int numero = 0;
    for (const auto& grupoDePassos : caso.Passos) {
      for (const auto& passo : grupoDePassos) {
        ++numero;
        switch (passo.Acao) {
          case TAcao::Admite: {
            auto prioridade = appserver::TPrioridadeEntrada::Falhando;
            const auto decisao = Decisao(limitador->Admite(passo.Login, passo.Grupo, prioridade));
            EXPECT_STREQ(Nome(decisao), Nome(passo.Esperada))
                << "step " << numero << ": " << passo.Login << " from " << passo.Grupo;
            break;
          }
          case TAcao::Errou: limitador->Conferido(passo.Login, passo.Grupo, false); break;
          case TAcao::Acertou: limitador->Conferido(passo.Login, passo.Grupo, true); break;
          case TAcao::NaoConferiu: limitador->NaoConferido(passo.Login, passo.Grupo); break;
        }
      }
    }
  }
}

ROTULIX_EM_CADA_BACKEND(DecisoesDeEntrada);

}  // namespace
}  // namespace rotulix::test
