// A PostgreSQL database that stalls or restarts under a running server:
// every request is answered within the statement timeout, a late one with
// the retryable "busy" error, and the server goes on without a restart.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "appserver/AberturaDeBanco.h"
#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/RemoteErrors.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/SocketCru.h"

namespace rotulix::test {
namespace {

using TRelogio = std::chrono::steady_clock;
namespace ds = remote::datasets;

constexpr const char* kOcupado =
    "servidor ocupado: o banco de dados não respondeu a tempo; tente novamente em instantes";

// The students of class 1, subject 2, as the label window asks for them.
std::vector<std::string> AlunosDaTurma(remote::TDataModulo& dataModulo) {
  auto& conexao = dataModulo.SQLConexaoDataSnapQueltDrevik;
  remote::TSMRotulixClient(conexao).AlunosDaTurma(1, 2);
  remote::TClientDataSet alunos(ds::cdsAlunosDaTurma, conexao);
  return Reabre(alunos, "RM");
}

// The classes as the class list shows them: the call that selects them,
// which reads nothing, then their rows.
std::vector<std::string> LeTurmas(remote::TDataModulo& dataModulo) {
  remote::TClientDataSet turmas(ds::cdsListaTurma, dataModulo.SQLConexaoDataSnapQueltDrevik);
  return Reabre(turmas, "ID_TURMA");
}

std::vector<std::string> Turmas(remote::TDataModulo& dataModulo) {
  remote::TSMRotulixClient(dataModulo.SQLConexaoDataSnapQueltDrevik)
      .ListaTurmas("%", "%", "%", "%", "%");
  return LeTurmas(dataModulo);
}

constexpr auto kTempoLimite = std::chrono::milliseconds(1000);

// A server over PostgreSQL whose statements may last kTempoLimite.
TOpcoesDeTeste ComTempoLimite() {
  TOpcoesDeTeste opcoes;
  opcoes.Backend = TBackend::Postgres;
  opcoes.Argumentos = {"--db-statement-timeout-ms", std::to_string(kTempoLimite.count())};
  return opcoes;
}

TEST(BancoParado, ALockHeldElsewhereIsAnsweredBusyWithinTheTimeoutAndOthersAreServed) {
  TServidorDeTeste servidor(ComTempoLimite());
  // Staff see every class, so class 1 is theirs to list.
  const auto quemLista = Entra(servidor, kSecretaria);
  const auto outra = Entra(servidor, kAna);
  const auto esperados = AlunosDaTurma(*quemLista);
  ASSERT_FALSE(esperados.empty());
  const auto turmas = Turmas(*outra);
  ASSERT_FALSE(turmas.empty());

  const auto outraSessao =
      appserver::AbreBanco(servidor.Banco(), appserver::TBancoDados::TModo::bmAbrirExistente);
  outraSessao->ExecutaFixo("BEGIN; LOCK TABLE alunos IN ACCESS EXCLUSIVE MODE");

  std::string erro;
  TRelogio::duration demora{};
  std::thread travada([&] {
    const auto inicio = TRelogio::now();
    try {
      AlunosDaTurma(*quemLista);
    } catch (const remote::EServerError& e) {
      erro = e.what();
    }
    demora = TRelogio::now() - inicio;
  });
  // While that request waits for the lock, the others are answered.
  for (int vez = 0; vez < 5; ++vez) EXPECT_EQ(Turmas(*outra), turmas);
  travada.join();
  EXPECT_EQ(erro, kOcupado);
  // The bound is the behaviour: the timeout, and one second for the rest.
  EXPECT_LT(demora, kTempoLimite + std::chrono::seconds(1));

  outraSessao->ExecutaFixo("ROLLBACK");
  EXPECT_EQ(AlunosDaTurma(*quemLista), esperados);
}

// The sign-in counters that the servers share cannot be reached in time
// (their table locked elsewhere): the sign-in is refused without a check,
// told the server is busy, never that it failed; once they can be reached
// again, the same teacher signs in.
TEST(BancoParado, SharedSignInCountersOutOfReachAnswerBusyNotFailure) {
  TServidorDeTeste servidor(ComTempoLimite());
  const auto outraSessao =
      appserver::AbreBanco(servidor.Banco(), appserver::TBancoDados::TModo::bmAbrirExistente);
  outraSessao->ExecutaFixo("BEGIN; LOCK TABLE controle_entradas IN ACCESS EXCLUSIVE MODE");
  TSocketCru socket(servidor.Porta());
  socket.Saudacao();
  const auto inicio = TRelogio::now();
  const auto resposta = socket.Entra(kAna.Login, kAna.Senha);
  const auto demora = TRelogio::now() - inicio;
  EXPECT_EQ(resposta.value("error", ""), "servidor ocupado; tente entrar novamente em instantes")
      << resposta.dump();
  EXPECT_LT(demora, kTempoLimite + std::chrono::seconds(1));
  outraSessao->ExecutaFixo("ROLLBACK");
  EXPECT_NE(Entra(servidor, kAna), nullptr);
}

// A private cluster that the test may stop and start: the one the other
// tests share must stay up.
class TClusterProprio {
 public:
  TClusterProprio() : FPasta("/tmp/rotulix-pg-parado-" + std::to_string(::getpid())) {
    Script("start");
    std::string host;
    for (const char c : FPasta) host += c == '/' ? std::string("%2F") : std::string(1, c);
    FUrl = "postgresql://rotulix@" + host + "/";
    appserver::AbreBanco(FUrl + "postgres", appserver::TBancoDados::TModo::bmAbrirExistente)
        ->ExecutaFixo("CREATE DATABASE escola");
  }
  ~TClusterProprio() { Executa({ROTULIX_PG_CLUSTER_SCRIPT, "stop", FPasta}); }
  TClusterProprio(const TClusterProprio&) = delete;
  TClusterProprio& operator=(const TClusterProprio&) = delete;

  std::string Banco() const { return FUrl + "escola"; }
  void Para() { Script("halt"); }
  void Retoma() { Script("resume"); }

 private:
  void Script(const char* acao) {
    const auto resultado = Executa({ROTULIX_PG_CLUSTER_SCRIPT, acao, FPasta});
    if (resultado.Codigo != 0)
      throw std::runtime_error(std::string("pg-test-cluster ") + acao + ": " + resultado.Erros);
  }

  std::string FPasta;
  std::string FUrl;
};

// What the clients saw in one stretch of the test: calls that began and
// ended in it.
struct TTrecho {
  std::atomic<int> Certas{0};
  std::atomic<int> Erradas{0};
  std::mutex Trava;
  std::vector<std::string> Erros;
};

TEST(BancoParado, APostgresRestartUnderLoadIsSurvivedWithoutRestartingTheServer) {
  TClusterProprio cluster;
  CriaEscolaDeTeste(cluster.Banco());
  TOpcoesDeTeste opcoes;
  opcoes.BancoExistente = cluster.Banco();
  opcoes.Argumentos = {"--db-statement-timeout-ms", "2000", "--db-connections", "3"};
  TServidorDeTeste servidor(opcoes);

  constexpr int kClientes = 6;
  std::vector<std::unique_ptr<remote::TDataModulo>> clientes;
  for (int i = 0; i < kClientes; ++i) clientes.push_back(Entra(servidor, i % 2 ? kAna : kJoao));
  std::vector<std::vector<std::string>> esperados;
  for (auto& cliente : clientes) esperados.push_back(Turmas(*cliente));

  // 0: up, 1: down, 2: up again; a call counts in a stretch when it began
  // and ended in it (calls across a change are the transition's).
  std::atomic<int> fase{0};
  std::atomic<bool> fim{false};
  TTrecho trechos[3];
  std::vector<std::thread> carga;
  for (int i = 0; i < kClientes; ++i) {
    carga.emplace_back([&, i] {
      while (!fim) {
        const int antes = fase;
        bool certa = false;
        std::string erro;
        try {
          certa = Turmas(*clientes[i]) == esperados[i];
        } catch (const remote::EServerError& e) {
          erro = e.what();
        }
        if (antes < 0 || fase != antes) continue;
        auto& trecho = trechos[antes];
        if (certa) {
          ++trecho.Certas;
        } else {
          ++trecho.Erradas;
          std::lock_guard trava(trecho.Trava);
          trecho.Erros.push_back(erro);
        }
      }
    });
  }
  auto esperaChamadas = [&](const TTrecho& trecho) {
    // Each client makes a few calls in the stretch; no time is asserted.
    while (trecho.Certas + trecho.Erradas < 4 * kClientes && !::testing::Test::HasFailure())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  esperaChamadas(trechos[0]);
  fase = -1;  // the stop: a transition
  cluster.Para();
  fase = 1;
  esperaChamadas(trechos[1]);
  fase = -1;
  cluster.Retoma();
  fase = 2;
  esperaChamadas(trechos[2]);
  fim = true;
  for (auto& thread : carga) thread.join();

  EXPECT_EQ(trechos[0].Erradas, 0);
  EXPECT_EQ(trechos[1].Certas, 0);
  for (const auto& erro : trechos[1].Erros) EXPECT_EQ(erro, kOcupado);
  EXPECT_EQ(trechos[2].Erradas, 0);
  for (const auto& erro : trechos[2].Erros) ADD_FAILURE() << erro;
}

// Restarted while nobody asked anything: the connections the server keeps
// are all broken, and none of them is lent again. The first request after
// the restart reads the database (a selecting call would not notice).
TEST(BancoParado, ARestartWhileIdleCostsNoCall) {
  TClusterProprio cluster;
  CriaEscolaDeTeste(cluster.Banco());
  TOpcoesDeTeste opcoes;
  opcoes.BancoExistente = cluster.Banco();
  opcoes.Argumentos = {"--db-connections", "3"};
  TServidorDeTeste servidor(opcoes);
  std::vector<std::unique_ptr<remote::TDataModulo>> clientes;
  for (const auto& conta : {kAna, kJoao, kSecretaria}) clientes.push_back(Entra(servidor, conta));
  std::vector<std::vector<std::string>> esperados;
  for (auto& cliente : clientes) esperados.push_back(Turmas(*cliente));

  cluster.Para();
  cluster.Retoma();
  for (int volta = 0; volta < 3; ++volta) {
    for (std::size_t i = 0; i < clientes.size(); ++i) {
      try {
        EXPECT_EQ(LeTurmas(*clientes[i]), esperados[i]);
      } catch (const remote::EServerError& erro) {
        ADD_FAILURE() << "call " << volta << " of client " << i << ": " << erro.what();
      }
    }
  }
}

}  // namespace
}  // namespace rotulix::test
