// The sign-in counters kept in a PostgreSQL database, driven directly.

#include <gtest/gtest.h>

#include "appserver/AberturaDeBanco.h"
#include "appserver/ControleCompartilhado.h"
#include "appserver/Esquema.h"
#include "appserver/PoolBancoDados.h"
#include "tests/remote/support/Cliente.h"

namespace rotulix::test {
namespace {

// A flood of made-up logins from made-up addresses leaves no more records
// than the bound (plus those of the decision that found it full): quiet or
// not, the oldest go.
TEST(ControleCompartilhado, AFloodOfMadeUpLoginsKeepsTheRecordsBounded) {
  TBancoPostgresDeTeste banco;
  appserver::PreparaEsquema(
      *appserver::AbreBanco(banco.Url(), appserver::TBancoDados::TModo::bmAbrirExistente));
  appserver::TPoolBancoDados bancos(banco.Url(), 2);
  constexpr std::size_t kMaximo = 30;
  appserver::TControleCompartilhado controle({}, bancos, kMaximo);
  // A clean-up runs every 256 decisions; the 512th comes right after one.
  for (int i = 0; i < 512; ++i) {
    const std::string grupo = "10.0." + std::to_string(i / 200) + "." + std::to_string(i % 200);
    auto prioridade = appserver::TPrioridadeEntrada::Falhando;
    ASSERT_FALSE(controle.Admite("inventado." + std::to_string(i), grupo, prioridade)) << i;
    controle.Conferido("inventado." + std::to_string(i), grupo, false);
  }
  const auto registros =
      std::stoul(ColunaDoBanco(banco.Url(), "SELECT COUNT(*) FROM controle_entradas").at(0));
  EXPECT_GT(registros, 0u);
  EXPECT_LE(registros, kMaximo + 3);
  // The newest are kept: the last attempt's pair is there.
  EXPECT_EQ(ColunaDoBanco(banco.Url(),
                          "SELECT falhas FROM controle_entradas WHERE chave = "
                          "'p:13:inventado.51110.0.2.111'"),
            std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace rotulix::test
