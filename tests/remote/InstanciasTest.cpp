// Two servers over one PostgreSQL database, as a school network runs them
// behind a load balancer: their sign-in throttle is one, so guesses spread
// over both get no further than guesses sent to one.

#include <gtest/gtest.h>

#include <thread>

#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PalpitesSimultaneos.h"
#include "tests/remote/support/SocketCru.h"

namespace rotulix::test {
namespace {

using nlohmann::json;

// Two servers with these options, the second serving the first's database.
struct TDuasInstancias {
  explicit TDuasInstancias(std::vector<std::string> argumentos)
      : A([&] {
          TOpcoesDeTeste opcoes;
          opcoes.Argumentos = argumentos;
          opcoes.Backend = TBackend::Postgres;
          return opcoes;
        }()),
        B([&] {
          TOpcoesDeTeste opcoes;
          opcoes.Argumentos = argumentos;
          opcoes.BancoExistente = A.Banco();
          return opcoes;
        }()) {}

  TServidorDeTeste A;
  TServidorDeTeste B;
};

bool Conferida(const json& resposta) {
  return !resposta.contains("error");
}

// One address guesses a login through both servers in turn: the pair's
// allowance (2 free failures, locked out at 3) is spent once over both.
// With counters of their own, each server would check 3 guesses.
TEST(DuasInstancias, GuessesThroughBothAreCountedOnce) {
  TDuasInstancias servidores({"--signin-free-failures", "2", "--signin-lockout-failures", "3",
                              "--signin-lockout-seconds", "600", "--signin-login-interval-ms",
                              "0"});
  TSocketCru viaA(servidores.A.Porta());
  TSocketCru viaB(servidores.B.Porta());
  viaA.Saudacao();
  viaB.Saudacao();
  EXPECT_TRUE(Conferida(viaA.Entra(kJoao.Login, "palpite-1")));
  EXPECT_TRUE(Conferida(viaB.Entra(kJoao.Login, "palpite-2")));
  // Two failures ask for a pause of a second, on both servers.
  EXPECT_FALSE(Conferida(viaA.Entra(kJoao.Login, "palpite-3")));
  EXPECT_FALSE(Conferida(viaB.Entra(kJoao.Login, "palpite-3")));
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_TRUE(Conferida(viaB.Entra(kJoao.Login, "palpite-4")));
  // Locked out everywhere now, even for the right password.
  int conferidas = 0;
  for (int i = 0; i < 10; ++i) {
    conferidas += Conferida((i % 2 ? viaA : viaB).Entra(kJoao.Login, "palpite-x"));
  }
  conferidas += Conferida(viaA.Entra(kJoao.Login, kJoao.Senha));
  conferidas += Conferida(viaB.Entra(kJoao.Login, kJoao.Senha));
  EXPECT_EQ(conferidas, 0);
  // The owner, from another address, signs in through either.
  TSocketCru dono(servidores.B.Porta(), "127.0.0.2");
  dono.Saudacao();
  EXPECT_EQ(dono.Entra(kJoao.Login, kJoao.Senha)["out"][0]["value"], kJoao.Nome);
}

// Wrong passwords for one login sent all at once, half through each
// server: each is charged when it arrives, wherever, so no more are
// checked than one server alone would check.
TEST(DuasInstancias, SimultaneousGuessesThroughBothAreChargedOnce) {
  TDuasInstancias servidores({"--signin-free-failures", "5", "--max-connections-per-address", "100",
                              "--max-connections", "200"});
  for (const int n : {6, 32, 64}) {
    SCOPED_TRACE(n);
    const int conferidas = PalpitesSimultaneos({servidores.A.Porta(), servidores.B.Porta()},
                                               "alvo." + std::to_string(n), n);
    EXPECT_GE(conferidas, 1);
    EXPECT_LE(conferidas, 5 + 1);
  }
}

}  // namespace
}  // namespace rotulix::test
