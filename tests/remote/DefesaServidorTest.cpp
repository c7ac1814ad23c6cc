// The server under attack by someone with nothing but a socket: sign-in
// floods, login discovery by timing, memory and descriptor exhaustion, and
// connections that never finish. Each test runs the real server.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "appserver/HashSenha.h"
#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/Mensagens.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PalpitesSimultaneos.h"
#include "tests/remote/support/PorBackend.h"
#include "tests/remote/support/SocketCru.h"

namespace rotulix::test {
namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Mediana(std::vector<double> valores) {
  std::ranges::sort(valores);
  return valores.empty() ? 0 : valores[valores.size() / 2];
}

// A field of /proc/PID/status in KiB ("VmRSS:").
long StatusKiB(pid_t pid, const std::string& campo) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string linha;
  while (std::getline(status, linha)) {
    if (linha.starts_with(campo)) return std::stol(linha.substr(campo.size()));
  }
  return -1;
}

// User plus system CPU time of a process, in seconds.
double TempoDeCpu(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string conteudo((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream campos(conteudo.substr(conteudo.rfind(')') + 2));
  std::string campo;
  long utime = 0;
  long stime = 0;
  for (int i = 3; i <= 15 && campos >> campo; ++i) {
    if (i == 14) utime = std::stol(campo);
    if (i == 15) stime = std::stol(campo);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Options that let every wrong password through to the hash, for tests
// that need the hashing itself under load.
std::vector<std::string> SemLimiteDeFalhas() {
  return {"--signin-free-failures",     "1000000", "--signin-lockout-failures", "1000000",
          "--signin-login-interval-ms", "0"};
}

std::string NomeDaResposta(const json& resposta) {
  return resposta.at("out").at(0).at("value");
}

// Connections guessing passwords from the loopback addresses 127.0.0.10,
// .11, ... (enderecos of them, connection i on address i % enderecos),
// each sending palpites guesses for login(i), or guessing until stopped
// when palpites is 0. Counts the answers and, apart, the refusals.
class TAtaque {
 public:
  TAtaque(std::uint16_t porta, int conexoes, int enderecos, std::function<std::string(int)> login,
          int palpites = 0) {
    for (int i = 0; i < conexoes; ++i) {
      FAtacantes.emplace_back([=, this] {
        try {
          const std::string origem = "127.0.0." + std::to_string(10 + i % enderecos);
          TSocketCru socket(porta, origem.c_str());
          socket.Saudacao();
          for (int j = 0; !FParar && (palpites == 0 || j < palpites); ++j) {
            const auto resposta = socket.Entra(login(i), "palpite-" + std::to_string(j));
            if (resposta.contains("error")) ++Recusas;
            ++Respostas;
          }
        } catch (const std::exception&) {
          // The server went away, or closed this connection.
        }
      });
    }
  }
  ~TAtaque() { Para(); }

  void EsperaRespostas(int n) const {
    while (Respostas < n) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Stops guessing and waits for every connection to end.
  void Para() {
    FParar = true;
    FAtacantes.clear();
  }
  // Waits for every connection to send all its guesses.
  void Termina() { FAtacantes.clear(); }

  std::atomic<int> Respostas{0};
  std::atomic<int> Recusas{0};

 private:
  std::atomic<bool> FParar{false};
  std::vector<std::jthread> FAtacantes;
};

// Sixteen connections sending wrong passwords as fast as the server answers
// must not hold up a request that needs no hashing: the checks run on their
// own threads, not on the ones that serve the network.
TEST(DefesaServidor, AFloodOfWrongPasswordsDoesNotHoldUpOtherRequests) {
  TServidorDeTeste servidor({SemLimiteDeFalhas(), 200000});
  auto honesto = Entra(servidor, kAna);
  auto& conexao = honesto->SQLConexaoDataSnapQueltDrevik;
  remote::TClientDataSet alunos(remote::datasets::cdsAlunosDaTurma, conexao);

  constexpr int kAtacantes = 16;
  std::atomic<bool> parar{false};
  std::atomic<int> tentativas{0};
  std::vector<std::vector<double>> latenciasAtaque(kAtacantes);
  std::vector<std::jthread> atacantes;
  for (int i = 0; i < kAtacantes; ++i) {
    atacantes.emplace_back([&, i] {
      try {
        TSocketCru socket(servidor.Porta());
        socket.Saudacao();
        while (!parar) {
          const auto t0 = Clock::now();
          socket.Entra(kJoao.Login, "senha-errada-" + std::to_string(i));
          latenciasAtaque[static_cast<std::size_t>(i)].push_back(Ms(Clock::now() - t0));
          ++tentativas;
        }
      } catch (const std::exception&) {
      }
    });
  }
  while (tentativas < kAtacantes) std::this_thread::sleep_for(std::chrono::milliseconds(20));

  std::vector<double> latencias;
  int erros = 0;
  for (int i = 0; i < 10; ++i) {
    const auto t0 = Clock::now();
    try {
      remote::TSMRotulixClient(conexao).AlunosDaTurma(1, 2);
      if (Reabre(alunos, "RM").size() != 40u) ++erros;
    } catch (const std::exception&) {
      ++erros;
    }
    latencias.push_back(Ms(Clock::now() - t0));
  }
  parar = true;
  atacantes.clear();

  std::vector<double> ataque;
  for (const auto& lista : latenciasAtaque) ataque.insert(ataque.end(), lista.begin(), lista.end());
  EXPECT_EQ(erros, 0);
  // Each wrong password costs a full hash; the honest pair costs none and
  // must not wait behind them.
  EXPECT_LT(Mediana(latencias), Mediana(ataque) / 4)
      << "honest median " << Mediana(latencias) << " ms, attack median " << Mediana(ataque)
      << " ms";
}

// Failed sign-ins of a login from one address make the next attempts from
// there wait and then lock that address out of the login; while it waits
// even the right password is refused from there without a check. The
// owner, from another address they signed in from before, still gets in,
// and so do other logins.
// Every failure and refusal is logged with login and address, never with
// the password.
// The sign-in throttle, with its counters in the server's memory (SQLite)
// or in the database the servers share (PostgreSQL).
class Limitador : public TPorBackend {};

TEST_P(Limitador, RepeatedFailuresAreThrottledLockedOutAndLogged) {
  TServidorDeTeste servidor(Opcoes({"--signin-free-failures", "2", "--signin-lockout-failures", "3",
                                    "--signin-lockout-seconds", "600"}));
  // The owner has signed in from another machine before.
  TSocketCru dono(servidor.Porta(), "127.0.0.2");
  dono.Saudacao();
  ASSERT_EQ(NomeDaResposta(dono.Entra(kJoao.Login, kJoao.Senha)), kJoao.Nome);
  TSocketCru socket(servidor.Porta());
  socket.Saudacao();
  const std::string errada = "senha-errada-secreta";
  EXPECT_EQ(NomeDaResposta(socket.Entra(kJoao.Login, errada)), "");
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // one check a second
  EXPECT_EQ(NomeDaResposta(socket.Entra(kJoao.Login, errada)), "");
  // The second failure asks for a pause of one second: refused unchecked.
  const auto cedo = socket.Entra(kJoao.Login, kJoao.Senha);
  ASSERT_TRUE(cedo.contains("error")) << cedo.dump();
  EXPECT_NE(cedo["error"].get<std::string>().find("tente novamente em"), std::string::npos)
      << cedo.dump();

  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(NomeDaResposta(socket.Entra("JOAO.Araujo", errada)),
            "");  // the same login in other case
  // Locked out from this address now, in any case; the owner, where they
  // signed in before, signs in.
  TSocketCru daqui(servidor.Porta(), "127.0.0.1");
  daqui.Saudacao();
  const auto bloqueado = daqui.Entra(kJoao.Login, kJoao.Senha);
  EXPECT_TRUE(bloqueado.contains("error")) << bloqueado.dump();
  EXPECT_EQ(NomeDaResposta(dono.Entra(kJoao.Login, kJoao.Senha)), kJoao.Nome);
  // Another user from the same address still signs in.
  EXPECT_EQ(NomeDaResposta(socket.Entra(kAna.Login, kAna.Senha)), kAna.Nome);

  const auto diario = servidor.Diario();
  EXPECT_NE(diario.find("failed sign-in: login \"joao.araujo\" from 127.0.0.1"), std::string::npos)
      << diario;
  EXPECT_NE(diario.find(
                "refused unchecked (after repeated failures): login \"joao.araujo\" from 127.0.0.1"),
            std::string::npos)
      << diario;
  EXPECT_EQ(diario.find(errada), std::string::npos) << diario;
  EXPECT_EQ(diario.find(kJoao.Senha), std::string::npos) << diario;
}

// Wrong passwords sent for one login all at once, from one address: each
// is charged when it arrives, so no more are checked than the allowance
// and the rest are refused at once, whatever their number.
TEST_P(Limitador, SimultaneousGuessesAreChargedBeforeTheyAreChecked) {
  TServidorDeTeste servidor(Opcoes({"--signin-free-failures", "5", "--max-connections-per-address",
                                    "100", "--max-connections", "200"}));
  for (const int n : {1, 6, 32, 64}) {
    SCOPED_TRACE(n);
    const int conferidas = PalpitesSimultaneos({servidor.Porta()}, "alvo." + std::to_string(n), n);
    EXPECT_GE(conferidas, 1);
    EXPECT_LE(conferidas, 5 + 1);
  }
}

// Eight addresses guessing a login do not keep its owner out: from an
// address the owner signed in from before, the right password gets in at
// once.
TEST_P(Limitador, StrangersGuessingALoginDoNotLockItsOwnerOut) {
  TServidorDeTeste servidor(Opcoes());
  TSocketCru dono(servidor.Porta(), "127.0.0.2");
  dono.Saudacao();
  ASSERT_EQ(NomeDaResposta(dono.Entra(kJoao.Login, kJoao.Senha)), kJoao.Nome);
  TAtaque ataque(servidor.Porta(), 8, 8, [](int) { return std::string(kJoao.Login); });
  ataque.EsperaRespostas(200);
  const auto t0 = Clock::now();
  const auto resposta = dono.Entra(kJoao.Login, kJoao.Senha);
  const double espera = Ms(Clock::now() - t0);
  ataque.Para();
  EXPECT_EQ(NomeDaResposta(resposta), kJoao.Nome) << resposta.dump();
  EXPECT_LT(espera, 5000);
}

// Thousands of refused guesses from eight addresses write a few lines: one
// per login and address a minute, and the failures the throttle let
// through.
TEST(DefesaServidor, AGuessingFloodWritesAFewLogLines) {
  TServidorDeTeste servidor;
  TAtaque ataque(
      servidor.Porta(), 8, 8, [](int) { return std::string(kJoao.Login); }, 300);
  ataque.Termina();
  const std::string diario = servidor.Diario();
  const auto linhas = std::count(diario.begin(), diario.end(), '\n');
  EXPECT_GT(ataque.Recusas.load(), 2000);
  EXPECT_LT(linhas, 80) << diario;
  EXPECT_NE(diario.find("sign-in refused unchecked (after repeated failures): login "
                        "\"joao.araujo\" from 127.0.0.13"),
            std::string::npos)
      << diario;
}

// Standard error that stops draining (a pipe nobody reads) costs log
// lines, never service: a signed-in client's calls go on.
TEST(DefesaServidor, AStalledLogStopsNothing) {
  auto argumentos = SemLimiteDeFalhas();
  TServidorDeTeste servidor({argumentos, 1000, std::nullopt, true});
  {
    // Over 64 KiB of log lines, one failed sign-in each.
    std::vector<std::jthread> atacantes;
    for (int i = 0; i < 4; ++i) {
      atacantes.emplace_back([&, i] {
        try {
          TSocketCru socket(servidor.Porta());
          socket.Saudacao();
          for (int j = 0; j < 500; ++j) {
            socket.Entra("ninguem." + std::to_string(i) + "." + std::to_string(j), "palpite");
          }
        } catch (const std::exception&) {
          // A stalled server shows below, in the honest client's call.
        }
      });
    }
  }
  const auto t0 = Clock::now();
  auto honesto = Entra(servidor, kAna);
  remote::TClientDataSet alunos(remote::datasets::cdsAlunosDaTurma,
                                honesto->SQLConexaoDataSnapQueltDrevik);
  remote::TSMRotulixClient(honesto->SQLConexaoDataSnapQueltDrevik).AlunosDaTurma(1, 2);
  EXPECT_EQ(Reabre(alunos, "RM").size(), 40u);
  EXPECT_LT(Ms(Clock::now() - t0), 2000);
}

// Sign-ins from an address where users sign in are checked before the
// guesses of failing addresses, on threads of their own: with every guess
// hashed (no throttle) and thirty-two connections from eight addresses
// guessing, an honest sign-in still takes under a second.
TEST(DefesaServidor, HonestSignInsAreCheckedBeforeAFloodOfGuesses) {
  TServidorDeTeste servidor({SemLimiteDeFalhas(), appserver::kIteracoesPadrao});
  {
    // The honest user has signed in from this address before, as a school's
    // users have from their school's addresses.
    TSocketCru antes(servidor.Porta(), "127.0.0.2");
    antes.Saudacao();
    ASSERT_EQ(NomeDaResposta(antes.Entra(kAna.Login, kAna.Senha)), kAna.Nome);
  }
  TAtaque ataque(servidor.Porta(), 32, 8, [](int i) { return "ninguem." + std::to_string(i); });
  // The first answers: the other guesses fill the queue behind them.
  ataque.EsperaRespostas(2);
  std::vector<double> esperas;
  for (int i = 0; i < 3; ++i) {
    TSocketCru honesto(servidor.Porta(), "127.0.0.2");
    honesto.Saudacao();
    const auto t0 = Clock::now();
    EXPECT_EQ(NomeDaResposta(honesto.Entra(kAna.Login, kAna.Senha)), kAna.Nome);
    esperas.push_back(Ms(Clock::now() - t0));
  }
  servidor.Para();  // the guesses still queued end with the server
  ataque.Para();
  EXPECT_LT(*std::ranges::max_element(esperas), 1000)
      << esperas[0] << " " << esperas[1] << " " << esperas[2] << " ms";
}

// A user who guesses other logins from an address and then signs in as
// itself does not wipe the address's failures: the spray goes on waiting.
TEST_P(Limitador, OnesOwnSignInDoesNotResetASpray) {
  // An address group may fail 4 times over all logins before it waits.
  TServidorDeTeste servidor(Opcoes({"--signin-free-failures", "1"}));
  TSocketCru socket(servidor.Porta(), "127.0.0.3");
  socket.Saudacao();
  for (const char* login : {"alvo.a", "alvo.b", "alvo.c"}) {
    EXPECT_EQ(NomeDaResposta(socket.Entra(login, "palpite")), "") << login;
  }
  EXPECT_EQ(NomeDaResposta(socket.Entra(kAna.Login, kAna.Senha)), kAna.Nome);
  EXPECT_EQ(NomeDaResposta(socket.Entra("alvo.d", "palpite")), "");
  const auto espera = socket.Entra("alvo.e", "palpite");
  ASSERT_TRUE(espera.contains("error")) << espera.dump();
  EXPECT_NE(espera["error"].get<std::string>().find("tente novamente em"), std::string::npos);
}

// A connection whose user is signed out by a failed new sign-in has the
// short deadline of a connection without a user again.
TEST(DefesaServidor, ASignedOutConnectionGetsTheSignInDeadlineAgain) {
  TServidorDeTeste servidor({{"--signin-timeout", "1"}});
  TSocketCru socket(servidor.Porta());
  socket.Saudacao();
  ASSERT_EQ(NomeDaResposta(socket.Entra(kAna.Login, kAna.Senha)), kAna.Nome);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // Signed in: past the sign-in deadline, the connection is still served.
  ASSERT_EQ(NomeDaResposta(socket.Entra(kAna.Login, "senha-errada")), "");
  // Signed out now: closed a second later.
  EXPECT_TRUE(socket.FechadoPeloServidor(3000));
}

// A wrong password for a login that exists and any password for one that
// does not take the same time, so timing does not tell which logins exist.
// Each known attempt is timed beside an unknown one, in turn first and
// second, and the pairs are compared: a machine busy with other work slows
// both of a pair alike, so only a difference of the server shows.
TEST(DefesaServidor, UnknownAndKnownLoginsTakeTheSameTime) {
  TServidorDeTeste servidor({SemLimiteDeFalhas(), 200000});
  TSocketCru socket(servidor.Porta());
  socket.Saudacao();
  const auto conhecido = [&socket](int i) {
    const auto t0 = Clock::now();
    EXPECT_EQ(NomeDaResposta(socket.Entra(kAna.Login, "senha-errada-" + std::to_string(i))), "");
    return Ms(Clock::now() - t0);
  };
  const auto desconhecido = [&socket](int i) {
    const auto t0 = Clock::now();
    EXPECT_EQ(NomeDaResposta(socket.Entra("ninguem." + std::to_string(i), "senha-errada")), "");
    return Ms(Clock::now() - t0);
  };
  std::vector<double> razoes;
  for (int i = 0; i < 21; ++i) {
    double a = 0;
    double b = 0;
    if (i % 2 == 0) {
      a = conhecido(i);
      b = desconhecido(i);
    } else {
      b = desconhecido(i);
      a = conhecido(i);
    }
    razoes.push_back(a / b);
  }
  const double razao = Mediana(razoes);
  EXPECT_LT(std::abs(razao - 1), 0.2)
      << "a known login takes " << razao << " times as long as an unknown one (median of pairs)";
}

// Headers that announce the largest request and never send it cost the
// server only what has arrived.
TEST(DefesaServidor, AnnouncedButUnsentFramesDoNotReserveMemory) {
  TServidorDeTeste servidor(
      {{"--max-connections", "5000", "--max-connections-per-address", "5000"}});
  const long antes = StatusKiB(servidor.Pid(), "VmRSS:");
  constexpr int kConexoes = 1000;
  std::vector<std::unique_ptr<TSocketCru>> sockets;
  for (int i = 0; i < kConexoes; ++i) {
    sockets.push_back(std::make_unique<TSocketCru>(servidor.Porta()));
    sockets.back()->EnviaBytes(std::string("\x00\x04\x00\x00", 4));  // 262,144 bytes to come
  }
  // Let the server read every header, then take its largest footprint.
  long depois = antes;
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    depois = std::max(depois, StatusKiB(servidor.Pid(), "VmRSS:"));
  }
  // 1000 x 256 KiB would be 250 MiB.
  EXPECT_LT(depois - antes, 48 * 1024) << "grew from " << antes << " KiB to " << depois << " KiB";
  // The server still answers.
  sockets.clear();
  auto dataModulo = Entra(servidor, kAna);
  EXPECT_EQ(remote::TSMRotulixClient(dataModulo->SQLConexaoDataSnapQueltDrevik)
                .RetornaID_PROFESSOR(kAna.Login),
            kAna.IdProfessor);
}

// Connections that do not sign in in time, that stop in the middle of a
// frame, or that stay idle too long are closed; a working client is not.
TEST(DefesaServidor, SlowAndIdleConnectionsAreClosed) {
  TServidorDeTeste servidor(
      {{"--signin-timeout", "2", "--frame-timeout", "1", "--idle-timeout", "3"}});
  TSocketCru mudo(servidor.Porta());
  TSocketCru semEntrar(servidor.Porta());
  semEntrar.Saudacao();
  TSocketCru quadroPelaMetade(servidor.Porta());
  quadroPelaMetade.Saudacao();
  ASSERT_EQ(NomeDaResposta(quadroPelaMetade.Entra(kAna.Login, kAna.Senha)), kAna.Nome);
  quadroPelaMetade.EnviaBytes(std::string("\x00\x00\x00\x64{\"id\":", 10));
  TSocketCru ocioso(servidor.Porta());
  ocioso.Saudacao();
  ASSERT_EQ(NomeDaResposta(ocioso.Entra(kAna.Login, kAna.Senha)), kAna.Nome);
  TSocketCru ativo(servidor.Porta());
  ativo.Saudacao();
  ASSERT_EQ(NomeDaResposta(ativo.Entra(kJoao.Login, kJoao.Senha)), kJoao.Nome);

  // A working client, busy past the sign-in and idle limits, stays connected.
  const auto inicio = Clock::now();
  for (int i = 0; Clock::now() - inicio < std::chrono::seconds(4); ++i) {
    ativo.EnviaJson(
        Chamada("TSMRotulix.RetornaID_PROFESSOR", json::array({Texto(kJoao.Login)}), i));
    const auto resposta = ativo.Recebe();
    ASSERT_TRUE(resposta.has_value())
        << "a working client was cut off after " << Ms(Clock::now() - inicio) << " ms";
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  // By now the others have passed their limits (generously: 10 s more).
  EXPECT_TRUE(mudo.FechadoPeloServidor(10000)) << "silent connection";
  EXPECT_TRUE(semEntrar.FechadoPeloServidor(10000)) << "connection that never signed in";
  EXPECT_TRUE(quadroPelaMetade.FechadoPeloServidor(10000)) << "half a frame";
  EXPECT_TRUE(ocioso.FechadoPeloServidor(10000)) << "idle connection";
}

// With the usual limit of open files, idle connections from one address
// take no more than their share: the server does not spin on failing
// accepts, closes the extra connections at once, and another machine is
// served.
TEST(DefesaServidor, IdleConnectionsFromOneAddressLeaveRoomForOthers) {
  TOpcoesDeTeste opcoes;
  opcoes.Argumentos = {"--max-connections-per-address", "32"};
  opcoes.LimiteArquivos = 128;
  TServidorDeTeste servidor(opcoes);
  std::vector<std::unique_ptr<TSocketCru>> ociosos;
  for (int i = 0; i < 200; ++i) ociosos.push_back(std::make_unique<TSocketCru>(servidor.Porta()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  const double cpuAntes = TempoDeCpu(servidor.Pid());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double cpu = TempoDeCpu(servidor.Pid()) - cpuAntes;
  EXPECT_LT(cpu, 0.25) << "the server used " << cpu << " s of CPU in one idle second";

  int fechados = 0;
  for (auto& socket : ociosos) fechados += socket->FechadoPeloServidor(0);
  EXPECT_GE(fechados, 200 - 32);

  TSocketCru outraMaquina(servidor.Porta(), "127.0.0.2");
  outraMaquina.EnviaJson(remote::SaudacaoDoCliente("teste"));
  const auto saudacao = outraMaquina.Recebe(5000);
  ASSERT_TRUE(saudacao.has_value()) << "no greeting for another address";
  EXPECT_FALSE(saudacao->contains("error"));
  EXPECT_EQ(NomeDaResposta(outraMaquina.Entra(kAna.Login, kAna.Senha)), kAna.Nome);
}

// Idle connections that never sign in, from eight addresses, fill the
// server: an honest client still gets in, since the oldest of them makes
// room, and a signed-in connection is never the one that goes.
TEST(DefesaServidor, AFullServerMakesRoomForHonestClients) {
  TServidorDeTeste servidor({{"--max-connections", "40", "--max-connections-per-address", "8"}});
  auto jaDentro = Entra(servidor, kAna);
  std::vector<std::unique_ptr<TSocketCru>> ociosos;
  for (int i = 0; i < 64; ++i) {
    const std::string origem = "127.0.0." + std::to_string(10 + i % 8);
    ociosos.push_back(std::make_unique<TSocketCru>(servidor.Porta(), origem.c_str()));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int i = 0; i < 3; ++i) {
    TSocketCru honesto(servidor.Porta(), "127.0.0.2");
    honesto.Saudacao();
    EXPECT_EQ(NomeDaResposta(honesto.Entra(kAna.Login, kAna.Senha)), kAna.Nome);
  }
  remote::TClientDataSet alunos(remote::datasets::cdsAlunosDaTurma,
                                jaDentro->SQLConexaoDataSnapQueltDrevik);
  remote::TSMRotulixClient(jaDentro->SQLConexaoDataSnapQueltDrevik).AlunosDaTurma(1, 2);
  EXPECT_FALSE(Reabre(alunos, "RM").empty()) << "the signed-in connection stays";
}

// When the queue of password checks is full, a sign-in is answered "busy"
// at once instead of waiting; every attempt gets an answer.
TEST(DefesaServidor, AFullQueueOfChecksAnswersBusy) {
  auto argumentos = SemLimiteDeFalhas();
  argumentos.insert(argumentos.end(), {"--hash-threads", "1", "--hash-queue", "1"});
  TServidorDeTeste servidor({argumentos, appserver::kIteracoesPadrao});
  constexpr int kClientes = 16;
  std::vector<std::unique_ptr<TSocketCru>> sockets;
  for (int i = 0; i < kClientes; ++i) {
    sockets.push_back(std::make_unique<TSocketCru>(servidor.Porta()));
    sockets.back()->Saudacao();
  }
  for (auto& socket : sockets) {
    socket->EnviaJson(Chamada("TSMRotulix.BuscaProfessor",
                              json::array({Texto(kAna.Login), Texto("senha-errada")})));
  }
  int ocupado = 0;
  int recusadas = 0;
  for (auto& socket : sockets) {
    const auto resposta = socket->Recebe(60000);
    ASSERT_TRUE(resposta.has_value());
    if (resposta->contains("error")) {
      EXPECT_NE(resposta->at("error").get<std::string>().find("ocupado"), std::string::npos)
          << resposta->dump();
      ++ocupado;
    } else {
      EXPECT_EQ(NomeDaResposta(*resposta), "");
      ++recusadas;
    }
  }
  EXPECT_GE(ocupado, 1);
  EXPECT_GE(recusadas, 1);
}

ROTULIX_EM_CADA_BACKEND(Limitador);

}  // namespace
}  // namespace rotulix::test
