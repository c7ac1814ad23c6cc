// Sign-ins as a school makes them: many at once from the one address the
// whole school shares, the same login in several programs at once, and a
// stranger guessing from that same address meanwhile. Only failures count,
// so none of the honest ones is refused.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"
#include "tests/remote/support/SocketCru.h"

namespace rotulix::test {
namespace {

using nlohmann::json;
using TRelogio = std::chrono::steady_clock;

class EntradasSimultaneas : public TPorBackend {};

// n users login.1 ... login.n, with Ana's password.
void CriaUsuarios(const TServidorDeTeste& servidor, const std::string& prefixo, int n) {
  for (int i = 1; i <= n; ++i) {
    // The logins are ASCII lower case: each is its own key.
    const std::string login = prefixo + std::to_string(i);
    ExecutaNoBanco(servidor.Banco(),
                   "INSERT INTO usuarios (login, senha_hash, nome, id_professor, login_chave) "
                   "SELECT '" +
                       login + "', senha_hash, 'Professor " + std::to_string(i) + "', 1, '" +
                       login + "' FROM usuarios WHERE login = '" + kAna.Login + "'");
  }
}

bool Entrou(const json& resposta) {
  return !resposta.contains("error") && resposta["out"][0]["value"] != "";
}

// Signs in as each login at once, one connection each, all from 127.0.0.1;
// returns how many got in, and the longest a sign-in took. A connection
// refused fails the test.
struct TResultado {
  int Entraram = 0;
  TRelogio::duration MaisLonga{};
};
TResultado EntramAoMesmoTempo(const TServidorDeTeste& servidor,
                              const std::vector<std::string>& logins) {
  std::atomic<int> entraram{0};
  std::vector<TRelogio::duration> duracoes(logins.size());
  {
    std::vector<std::jthread> clientes;
    for (std::size_t i = 0; i < logins.size(); ++i) {
      clientes.emplace_back([&, i] {
        try {
          TSocketCru socket(servidor.Porta());
          socket.Saudacao();
          const auto inicio = TRelogio::now();
          const auto resposta = socket.Entra(logins[i], kAna.Senha);
          entraram += Entrou(resposta);
          if (!Entrou(resposta)) ADD_FAILURE() << logins[i] << ": " << resposta.dump();
          duracoes[i] = TRelogio::now() - inicio;
        } catch (const std::exception& erro) {
          ADD_FAILURE() << logins[i] << ": " << erro.what();
        }
      });
    }
  }
  TResultado resultado{entraram.load(), {}};
  for (const auto duracao : duracoes) resultado.MaisLonga = std::max(resultado.MaisLonga, duracao);
  return resultado;
}

// One login in several programs started together: more at once than the
// failures its pair has free, so some wait for the others' checks, and all
// get in.
TEST_P(EntradasSimultaneas, OneLoginSignedInSeveralTimesAtOnceAlwaysGetsIn) {
  TServidorDeTeste servidor(Opcoes());
  CriaUsuarios(servidor, "prof.", 1);
  for (const int n : {2, 10, 40}) {
    const auto resultado = EntramAoMesmoTempo(servidor, std::vector<std::string>(n, "prof.1"));
    EXPECT_EQ(resultado.Entraram, n) << n;
  }
}

// A school's teachers at 7:00, all behind one address, none of whom has
// signed in there before: fifty and two hundred, with default settings.
TEST_P(EntradasSimultaneas, ManyTeachersAtOnceFromOneAddressAllGetIn) {
  const struct {
    int professores;
    std::vector<std::string> argumentos;
  } casos[] = {{50, {}}, {200, {}}};
  for (const auto& caso : casos) {
    TServidorDeTeste servidor(Opcoes(caso.argumentos));
    CriaUsuarios(servidor, "prof.", caso.professores);
    std::vector<std::string> logins;
    for (int i = 1; i <= caso.professores; ++i) logins.push_back("prof." + std::to_string(i));
    EXPECT_EQ(EntramAoMesmoTempo(servidor, logins).Entraram, caso.professores);
  }
}

// A school behind one address: its 40 teachers have signed in from there
// before; a stranger at the same address guesses 10 other logins, 100
// guesses, while the teachers sign in again. Every teacher gets in at once
// (1 s is the bound promised to them, far above a check's time here); the
// guesses are held back: three per login at most are checked before its
// lock-out, and once the address has failed 8 times (4 times the free 2)
// logins never signed in from there are slowed down as well.
TEST_P(EntradasSimultaneas, ASchoolsTeachersGetInWhileAStrangerThereGuesses) {
  TServidorDeTeste servidor(Opcoes({"--signin-free-failures", "2", "--signin-lockout-failures", "3",
                                    "--signin-lockout-seconds", "600"}));
  CriaUsuarios(servidor, "prof.", 40);
  CriaUsuarios(servidor, "alvo.", 10);
  std::vector<std::string> professores;
  for (int i = 1; i <= 40; ++i) professores.push_back("prof." + std::to_string(i));
  ASSERT_EQ(EntramAoMesmoTempo(servidor, professores).Entraram, 40);

  std::atomic<int> conferidos{0};
  std::jthread atacante([&] {
    try {
      TSocketCru socket(servidor.Porta());
      socket.Saudacao();
      for (int palpite = 0; palpite < 100; ++palpite) {
        const auto resposta = socket.Entra("alvo." + std::to_string(palpite % 10 + 1),
                                           "palpite-" + std::to_string(palpite));
        conferidos += !resposta.contains("error");
      }
    } catch (const std::exception& erro) {
      ADD_FAILURE() << "the guesser: " << erro.what();
    }
  });
  const auto resultado = EntramAoMesmoTempo(servidor, professores);
  atacante.join();
  EXPECT_EQ(resultado.Entraram, 40);
  EXPECT_LT(resultado.MaisLonga, std::chrono::seconds(1));
  EXPECT_GE(conferidos.load(), 8);
  EXPECT_LE(conferidos.load(), 30);
  // Teachers keep getting in after the attack too.
  EXPECT_EQ(EntramAoMesmoTempo(servidor, professores).Entraram, 40);
}

ROTULIX_EM_CADA_BACKEND(EntradasSimultaneas);

}  // namespace
}  // namespace rotulix::test
