// Which sign-in attempts get their password checked, with the clock in the
// test's hands: only failures counted, checks in flight bounded by the
// pair's free failures, waits per (login, address group), a group's
// slow-down that spares the logins known there, the shared lane of a login
// under attack, and an owner who is never locked out by strangers.
#include "appserver/ControleDeEntradas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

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
// check ends, are admitted, and how many are told to wait for those checks.
struct TAoMesmoTempo {
  int admitidos = 0;
  int aguardam = 0;
};
TAoMesmoTempo AoMesmoTempo(TControleDeEntradas& controle, int n, const char* endereco,
                           TControleDeEntradas::TRelogio::time_point agora) {
  TAoMesmoTempo contagem;
  for (int i = 0; i < n; ++i) {
    const auto espera = controle.Admite("joao", endereco, agora);
    contagem.admitidos += !espera;
    contagem.aguardam += espera && espera->count() == 0;
  }
  return contagem;
}

// Simultaneous attempts get no further than attempts one after another:
// no more are checked at once than the pair's free failures (5), the others
// wait for those checks, and once those failed nothing more goes through.
TEST(ControleDeEntradas, SimultaneousGuessesNeverOutnumberThePairsFreeFailures) {
  for (const int n : {1, 6, 32, 64}) {
    TControleDeEntradas controle({});
    const auto t0 = TControleDeEntradas::TRelogio::now();
    const auto primeiros = AoMesmoTempo(controle, n, "192.0.2.7", t0);
    EXPECT_EQ(primeiros.admitidos, std::min(n, 5)) << n;
    EXPECT_EQ(primeiros.aguardam, n - std::min(n, 5)) << n;
    for (int i = 0; i < primeiros.admitidos; ++i) controle.Conferido("joao", "192.0.2.7", false, t0);
    if (n >= 5) EXPECT_EQ(AoMesmoTempo(controle, n, "192.0.2.7", t0).admitidos, 0) << n;
  }
}

// The owner's programs started together all get in: the ones over the
// allowance wait for the others' checks, which succeed.
TEST(ControleDeEntradas, SimultaneousRightPasswordsAllGetIn) {
  TControleDeEntradas controle({});
  const auto agora = TControleDeEntradas::TRelogio::now();
  int entraram = 0;
  for (int rodada = 0; rodada < 10 && entraram < 40; ++rodada) {
    const auto admitidos = AoMesmoTempo(controle, 40 - entraram, "192.0.2.7", agora).admitidos;
    for (int i = 0; i < admitidos; ++i) controle.Conferido("joao", "192.0.2.7", true, agora);
    entraram += admitidos;
  }
  EXPECT_EQ(entraram, 40);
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
  // The owner signed in from the school yesterday.
  ASSERT_FALSE(controle.Admite("joao", "192.0.2.7", agora - std::chrono::hours(24)));
  controle.Conferido("joao", "192.0.2.7", true, agora - std::chrono::hours(24));
  // Eight addresses guess for a minute, as fast as they are let.
  for (int passo = 0; passo < 600; ++passo, agora += milliseconds(100)) {
    const std::string atacante = "198.51.100." + std::to_string(passo % 8);
    if (!controle.Admite("joao", atacante, agora)) {
      controle.Conferido("joao", atacante, false, agora + milliseconds(50));
    }
  }
  // A new stranger's first try shares the login's lane, just used...
  EXPECT_TRUE(controle.Admite("JOAO", "198.51.100.99", agora));
  // ...while the owner, from where they signed in, is checked at once,
  // also with several attempts in flight.
  EXPECT_FALSE(controle.Admite("joao", "192.0.2.7", agora));
  EXPECT_FALSE(controle.Admite("joao", "192.0.2.7", agora));
  controle.Conferido("joao", "192.0.2.7", true, agora);
  controle.Conferido("joao", "192.0.2.7", true, agora);
  // The strangers' pairs stay locked out.
  EXPECT_TRUE(controle.Admite("joao", "198.51.100.2", agora + seconds(2)));
}

// Fresh addresses, one guess each at a login under attack, share one lane:
// about one guess per IntervaloLogin, however many addresses there are.
TEST(ControleDeEntradas, FreshAddressesGetNoFreeGuessesAtALoginUnderAttack) {
  TControleDeEntradas controle({});
  auto agora = TControleDeEntradas::TRelogio::now();
  int conferidos = 0;
  // 500 addresses in 20 s.
  for (int i = 0; i < 500; ++i, agora += milliseconds(40)) {
    const std::string endereco = "203.0." + std::to_string(i / 250) + "." + std::to_string(i % 250);
    if (!controle.Admite("joao", endereco, agora)) {
      ++conferidos;
      controle.Conferido("joao", endereco, false, agora + milliseconds(10));
    }
  }
  // The first guess (before the login was under attack), then one a second.
  EXPECT_GE(conferidos, 15);
  EXPECT_LE(conferidos, 22);
}

// A group past its allowance slows down the logins that never signed in
// from it, for at most a minute at a time and never locked out, and
// nobody who did: a school's teachers, behind the school's one address.
TEST(ControleDeEntradas, AGroupsFailuresSlowDownOnlyLoginsThatNeverSignedInThere) {
  TControleDeEntradas controle({});
  // Far enough from the clock's start that twenty days earlier is after it.
  auto agora = TControleDeEntradas::TRelogio::now() + std::chrono::hours(24 * 30);
  const char* escola = "192.0.2.7";
  for (const char* professor : {"ana", "bia"}) {
    ASSERT_FALSE(controle.Admite(professor, escola, agora - std::chrono::hours(24 * 20)));
    controle.Conferido(professor, escola, true, agora - std::chrono::hours(24 * 20));
  }
  // A stranger at the school sprays 200 logins for half an hour, as fast as let.
  int conferidos = 0;
  std::optional<seconds> maiorEspera;
  for (int passo = 0; passo < 18000; ++passo, agora += milliseconds(100)) {
    const std::string login = "alvo." + std::to_string(passo % 200);
    const auto espera = controle.Admite(login, escola, agora);
    if (!espera) {
      ++conferidos;
      controle.Conferido(login, escola, false, agora + milliseconds(10));
    } else {
      maiorEspera = std::max(maiorEspera.value_or(seconds(0)), *espera);
    }
    // The teachers, and a colleague's typo, are never held back.
    if (passo % 1000 == 0) {
      EXPECT_FALSE(controle.Admite("ana", escola, agora)) << passo;
      controle.Conferido("ana", escola, passo % 2000 == 0, agora);
      EXPECT_FALSE(controle.Admite("bia", escola, agora)) << passo;
      controle.Conferido("bia", escola, true, agora);
    }
  }
  EXPECT_GE(conferidos, 20 + 30);  // the free 20, then about one a minute at most
  EXPECT_LE(conferidos, 20 + 7 + 30);
  ASSERT_TRUE(maiorEspera);
  EXPECT_LE(*maiorEspera, seconds(60));
  // A new colleague who never signed in there waits too.
  EXPECT_TRUE(controle.Admite("nova", escola, agora));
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
