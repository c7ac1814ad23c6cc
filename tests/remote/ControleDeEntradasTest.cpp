// Which sign-in attempts get their password checked, with the clock in the
// test's hands: charges taken on admission, waits per (login, address
// group), the login's one-check-at-a-time rule for failing pairs, and an
// owner who is never locked out by strangers.
#include "appserver/ControleDeEntradas.h"

#include <gtest/gtest.h>

namespace rotulix::test {
namespace {

using appserver::TControleDeEntradas;
using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(ControleDeEntradas, AddressesAreGroupedAsSubscribersHoldThem) {
  const struct {
    const char* endereco;
    const char* grupo;
  } casos[] = {
      {"192.0.2.7", "192.0.2.7"},
      {"::ffff:192.0.2.7", "192.0.2.7"},
      {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
      {"not an address", "not an address"},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(appserver::GrupoDeEndereco(caso.endereco), caso.grupo) << caso.endereco;
  }
}

// Counts how many of n attempts, all made at the same instant before any
// check ends, are admitted.
int AdmitidosAoMesmoTempo(TControleDeEntradas& controle, int n, const char* endereco,
                          TControleDeEntradas::TRelogio::time_point agora) {
  int admitidos = 0;
  for (int i = 0; i < n; ++i) admitidos += !controle.Admite("joao", endereco, agora);
  return admitidos;
}

TEST(ControleDeEntradas, SimultaneousGuessesAreCheckedOneAtATime) {
  for (const int n : {1, 6, 32, 64}) {
    TControleDeEntradas controle({});
    const auto t0 = TControleDeEntradas::TRelogio::now();
    EXPECT_EQ(AdmitidosAoMesmoTempo(controle, n, "192.0.2.7", t0), 1) << n;
  }
}

TEST(ControleDeEntradas, AThirtySecondFloodGetsAboutTenChecks) {
  TControleDeEntradas controle({});
  auto agora = TControleDeEntradas::TRelogio::now();
  int conferidos = 0;
  for (int passo = 0; passo < 3000; ++passo, agora += milliseconds(10)) {
    if (!controle.Admite("joao", "192.0.2.7", agora)) {
      ++conferidos;
      controle.Conferido("joao", "192.0.2.7", false, agora + milliseconds(5));
    }
  }
  // Five free, then waits of 1, 2, 4 and 8 s, 1 s apart at least.
  EXPECT_GE(conferidos, 5);
  EXPECT_LE(conferidos, 11);
}

TEST(ControleDeEntradas, StrangersGuessingElsewhereDoNotLockTheOwnerOut) {
  TControleDeEntradas controle({});
  auto agora = TControleDeEntradas::TRelogio::now();
  // Eight addresses guess for a minute, as fast as they are let.
  for (int passo = 0; passo < 600; ++passo, agora += milliseconds(100)) {
    const std::string atacante = "198.51.100." + std::to_string(passo % 8);
    if (!controle.Admite("joao", atacante, agora)) {
      controle.Conferido("joao", atacante, false, agora + milliseconds(50));
    }
  }
  // The owner, from an address that has not failed for this login, is
  // checked at once, while another check of the login is in flight too.
  ASSERT_FALSE(controle.Admite("JOAO", "198.51.100.99", agora));  // a new stranger's first try
  EXPECT_FALSE(controle.Admite("joao", "192.0.2.7", agora));
  controle.Conferido("joao", "192.0.2.7", true, agora);
  // The strangers' pairs stay locked out.
  EXPECT_TRUE(controle.Admite("joao", "198.51.100.2", agora + seconds(2)));
}

TEST(ControleDeEntradas, OnesOwnSuccessDoesNotWipeASprayFromTheSameAddress) {
  appserver::TPoliticaEntradas politica;
  politica.FalhasLivres = 2;
  politica.FatorEndereco = 2;  // the address: 4 free failures
  TControleDeEntradas controle(politica);
  auto agora = TControleDeEntradas::TRelogio::now();
  // Four logins guessed once each from one address...
  for (const char* login : {"a", "b", "c"}) {
    ASSERT_FALSE(controle.Admite(login, "192.0.2.7", agora)) << login;
    controle.Conferido(login, "192.0.2.7", false, agora);
  }
  // ...then the sprayer signs in as itself: its own attempt is given back,
  // the three failures stay...
  ASSERT_FALSE(controle.Admite("eu", "192.0.2.7", agora));
  controle.Conferido("eu", "192.0.2.7", true, agora);
  ASSERT_FALSE(controle.Admite("d", "192.0.2.7", agora));
  controle.Conferido("d", "192.0.2.7", false, agora);
  // ...so the fifth guess waits.
  EXPECT_TRUE(controle.Admite("e", "192.0.2.7", agora));
}

TEST(ControleDeEntradas, ChecksFromWhereUsersSignInGoFirstAndFailingOnesLast) {
  using appserver::TPrioridadeEntrada;
  TControleDeEntradas controle({});
  const auto agora = TControleDeEntradas::TRelogio::now();
  TPrioridadeEntrada prioridade{};
  // A school's address, where someone signed in yesterday.
  ASSERT_FALSE(controle.Admite("ana", "192.0.2.7", prioridade, agora - std::chrono::hours(24)));
  controle.Conferido("ana", "192.0.2.7", true, agora - std::chrono::hours(24));
  ASSERT_FALSE(controle.Admite("bia", "192.0.2.7", prioridade, agora));
  EXPECT_EQ(prioridade, TPrioridadeEntrada::Conhecido);
  controle.Conferido("bia", "192.0.2.7", true, agora);
  // A fresh address: clean, but after the known ones...
  ASSERT_FALSE(controle.Admite("joao", "198.51.100.1", prioridade, agora));
  EXPECT_EQ(prioridade, TPrioridadeEntrada::Limpo);
  // ...and failing once its guess was wrong, even while another is in flight.
  ASSERT_FALSE(controle.Admite("outro", "198.51.100.1", prioridade, agora));
  EXPECT_EQ(prioridade, TPrioridadeEntrada::Falhando);
  controle.Conferido("joao", "198.51.100.1", false, agora);
  controle.Conferido("outro", "198.51.100.1", false, agora);
  ASSERT_FALSE(controle.Admite("mais", "198.51.100.1", prioridade, agora + seconds(2)));
  EXPECT_EQ(prioridade, TPrioridadeEntrada::Falhando);
  // A known address that fails loses its place until it stops failing.
  ASSERT_FALSE(controle.Admite("ana", "192.0.2.7", prioridade, agora));
  controle.Conferido("ana", "192.0.2.7", false, agora);
  ASSERT_FALSE(controle.Admite("bia", "192.0.2.7", prioridade, agora));
  EXPECT_EQ(prioridade, TPrioridadeEntrada::Falhando);
}

TEST(ControleDeEntradas, AnUncheckedAttemptGivesItsChargeBack) {
  appserver::TPoliticaEntradas politica;
  politica.FalhasLivres = 1;
  TControleDeEntradas controle(politica);
  const auto agora = TControleDeEntradas::TRelogio::now();
  for (int i = 0; i < 5; ++i) {
    ASSERT_FALSE(controle.Admite("joao", "192.0.2.7", agora)) << i;
    controle.NaoConferido("joao", "192.0.2.7");
  }
}

}  // namespace
}  // namespace rotulix::test
