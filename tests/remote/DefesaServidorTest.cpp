// The server under attack by someone with nothing but a socket: sign-in
// floods, login discovery by timing, memory and descriptor exhaustion, and
// connections that never finish. Each test runs the real server.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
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
#include "tests/remote/support/SocketCru.h"

namespace rotulix::testes {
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
  return {"--signin-free-failures", "1000000", "--signin-lockout-failures", "1000000"};
}

std::string NomeDaResposta(const json& resposta) {
  return resposta.at("out").at(0).at("value");
}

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

// Failed sign-ins of a login make its next attempts wait and then lock it
// out; while it waits even the right password is refused without a check.
// Other logins and other addresses go on. Every failure and refusal is
// logged with login and address, never with the password.
TEST(DefesaServidor, RepeatedFailuresAreThrottledLockedOutAndLogged) {
  TServidorDeTeste servidor({{"--signin-free-failures", "2", "--signin-lockout-failures", "3",
                              "--signin-lockout-seconds", "600"}});
  TSocketCru socket(servidor.Porta());
  socket.Saudacao();
  const std::string errada = "senha-errada-secreta";
  EXPECT_EQ(NomeDaResposta(socket.Entra(kJoao.Login, errada)), "");
  EXPECT_EQ(NomeDaResposta(socket.Entra(kJoao.Login, errada)), "");
  // The second failure asks for a pause of one second: refused unchecked.
  const auto cedo = socket.Entra(kJoao.Login, kJoao.Senha);
  ASSERT_TRUE(cedo.contains("error")) << cedo.dump();
  EXPECT_NE(cedo["error"].get<std::string>().find("tente novamente em"), std::string::npos);

  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(NomeDaResposta(socket.Entra("JOAO.Araujo", errada)),
            "");  // the same login in other case
  // Locked out now, from any address and in any case.
  for (const char* origem : {"127.0.0.1", "127.0.0.2"}) {
    TSocketCru outro(servidor.Porta(), origem);
    outro.Saudacao();
    const auto bloqueado = outro.Entra(kJoao.Login, kJoao.Senha);
    EXPECT_TRUE(bloqueado.contains("error")) << origem << ": " << bloqueado.dump();
  }
  // Another user from the same address still signs in.
  EXPECT_EQ(NomeDaResposta(socket.Entra(kAna.Login, kAna.Senha)), kAna.Nome);

  const auto diario = servidor.Diario();
  EXPECT_NE(diario.find("failed sign-in: login \"joao.araujo\" from 127.0.0.1"), std::string::npos)
      << diario;
  EXPECT_NE(diario.find(
                "refused unchecked after repeated failures: login \"joao.araujo\" from 127.0.0.2"),
            std::string::npos)
      << diario;
  EXPECT_EQ(diario.find(errada), std::string::npos) << diario;
  EXPECT_EQ(diario.find(kJoao.Senha), std::string::npos) << diario;
}

// A wrong password for a login that exists and any password for one that
// does not take the same time, so timing does not tell which logins exist.
TEST(DefesaServidor, UnknownAndKnownLoginsTakeTheSameTime) {
  TServidorDeTeste servidor({SemLimiteDeFalhas(), 200000});
  TSocketCru socket(servidor.Porta());
  socket.Saudacao();
  std::vector<double> conhecido;
  std::vector<double> desconhecido;
  for (int i = 0; i < 11; ++i) {
    auto t0 = Clock::now();
    EXPECT_EQ(NomeDaResposta(socket.Entra(kAna.Login, "senha-errada-" + std::to_string(i))), "");
    conhecido.push_back(Ms(Clock::now() - t0));
    t0 = Clock::now();
    EXPECT_EQ(NomeDaResposta(socket.Entra("ninguem." + std::to_string(i), "senha-errada")), "");
    desconhecido.push_back(Ms(Clock::now() - t0));
  }
  const double a = Mediana(conhecido);
  const double b = Mediana(desconhecido);
  EXPECT_LT(std::abs(a - b), 0.2 * std::max(a, b))
      << "known " << a << " ms, unknown " << b << " ms";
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

}  // namespace
}  // namespace rotulix::testes
