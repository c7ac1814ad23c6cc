// Load on the application server: N clients on loopback each sign in once
// and then repeat the pair AlunosDaTurma + fetch of cdsAlunosDaTurma for a
// 40-student class. Prints throughput (pairs per second), latency
// percentiles of one pair, errors, and the server's peak resident memory.
//
//   server_bench [--clients 200] [--seconds 10] [--server-threads 0] [--iterations 10000]
//
// The demo school is created with a reduced PBKDF2 iteration count so that
// 200 sign-ins do not dominate the run; sign-in is not part of the measured
// pairs, and its time is printed apart.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <latch>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "appserver/BancoDados.h"
#include "appserver/EscolaDemo.h"
#include "appserver/Esquema.h"
#include "remote/ClientDataSet.h"
#include "remote/DataModulo.h"
#include "remote/DataSets.h"
#include "remote/SMRotulixClient.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace rotulix;

struct TOpcoes {
  int Clientes = 200;
  int Segundos = 10;
  int ThreadsServidor = 0;
  int Iteracoes = 10000;
};

TOpcoes LeOpcoes(int argc, char** argv) {
  TOpcoes opcoes;
  const std::map<std::string, int*> nomes{{"--clients", &opcoes.Clientes},
                                          {"--seconds", &opcoes.Segundos},
                                          {"--server-threads", &opcoes.ThreadsServidor},
                                          {"--iterations", &opcoes.Iteracoes}};
  for (int i = 1; i + 1 < argc; i += 2) {
    const auto achado = nomes.find(argv[i]);
    if (achado == nomes.end()) throw std::invalid_argument(std::string("unknown option ") + argv[i]);
    *achado->second = std::stoi(argv[i + 1]);
  }
  return opcoes;
}

// rotulix-server in the background, its first output line read through a pipe.
class TServidor {
 public:
  TServidor(const std::filesystem::path& banco, int threads) {
    int canal[2];
    if (pipe(canal) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> args{ROTULIX_SERVER_PATH, "serve", "--db", banco.string(), "--listen", "127.0.0.1:0",
                                  "--threads", std::to_string(threads)};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acoes, canal[0]);
    if (posix_spawn(&FPid, argv[0], &acoes, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("cannot start rotulix-server");
    }
    posix_spawn_file_actions_destroy(&acoes);
    close(canal[1]);
    std::string linha;
    char c;
    while (read(canal[0], &c, 1) == 1 && c != '\n') linha += c;
    close(canal[0]);
    if (linha.find("listening on") == std::string::npos) throw std::runtime_error("server did not start: " + linha);
    FPorta = static_cast<std::uint16_t>(std::stoi(linha.substr(linha.rfind(':') + 1)));
  }
  ~TServidor() {
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }

  std::uint16_t Porta() const { return FPorta; }

  // Peak resident set size in KiB (VmHWM).
  long PicoDeMemoriaKiB() const {
    std::ifstream status("/proc/" + std::to_string(FPid) + "/status");
    std::string linha;
    while (std::getline(status, linha)) {
      if (linha.starts_with("VmHWM:")) return std::stol(linha.substr(6));
    }
    return -1;
  }

 private:
  pid_t FPid = -1;
  std::uint16_t FPorta = 0;
};

struct TResultadoCliente {
  std::vector<double> LatenciasMs;
  int Erros = 0;
  double EntradaMs = 0;
};

void Cliente(std::uint16_t porta, bool professora, std::latch& prontos, std::atomic<bool>& parar,
             TResultadoCliente& resultado) {
  try {
    const auto inicio = Clock::now();
    remote::TDataModulo dataModulo({"127.0.0.1", porta});
    auto& conexao = dataModulo.SQLConexaoDataSnapQueltDrevik;
    {
      remote::TSMRotulixClient proxy(conexao);
      const auto usuario = professora ? "ana.conceicao" : "secretaria";
      if (proxy.BuscaProfessor(usuario, professora ? "bench-ana" : "bench-secretaria").empty()) {
        throw std::runtime_error("sign-in refused");
      }
      dataModulo.SetIdProfessorLogado(proxy.RetornaID_PROFESSOR(usuario));
    }
    resultado.EntradaMs = std::chrono::duration<double, std::milli>(Clock::now() - inicio).count();
    remote::TClientDataSet cdsAlunosDaTurma(remote::datasets::cdsAlunosDaTurma, conexao);
    prontos.arrive_and_wait();
    while (!parar.load(std::memory_order_relaxed)) {
      const auto t0 = Clock::now();
      try {
        conexao.SetConnected(true);
        remote::TSMRotulixClient proxy(conexao);
        proxy.AlunosDaTurma(1, 2);
        cdsAlunosDaTurma.Close();
        cdsAlunosDaTurma.Open();
        if (cdsAlunosDaTurma.RecordCount() != 40) ++resultado.Erros;
      } catch (const std::exception&) {
        ++resultado.Erros;
      }
      resultado.LatenciasMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  } catch (const std::exception& erro) {
    ++resultado.Erros;
    prontos.count_down();
    std::cerr << "client failed: " << erro.what() << "\n";
  }
}

double Percentil(std::vector<double>& valores, double p) {
  if (valores.empty()) return 0;
  const auto indice = static_cast<std::size_t>(p * static_cast<double>(valores.size() - 1));
  std::nth_element(valores.begin(), valores.begin() + static_cast<std::ptrdiff_t>(indice), valores.end());
  return valores[indice];
}

}  // namespace

int main(int argc, char** argv) {
  const auto opcoes = LeOpcoes(argc, argv);
  char modelo[] = "/tmp/rotulix-bench-XXXXXX";
  if (mkdtemp(modelo) == nullptr) return 1;
  const std::filesystem::path pasta = modelo;
  const auto banco = pasta / "escola.db";
  {
    appserver::TBancoDados db(banco, appserver::TBancoDados::TModo::bmCriarSeFaltar);
    appserver::PreparaEsquema(db);
    appserver::CriaEscolaDemo(
        db, [](std::string_view login) { return "bench-" + std::string(login.substr(0, login.find('.'))); },
        opcoes.Iteracoes);
  }
  int codigo = 0;
  {
    TServidor servidor(banco, opcoes.ThreadsServidor);
    std::vector<TResultadoCliente> resultados(static_cast<std::size_t>(opcoes.Clientes));
    std::latch prontos(opcoes.Clientes + 1);
    std::atomic<bool> parar{false};
    const auto inicioEntrada = Clock::now();
    std::vector<std::thread> clientes;
    for (int i = 0; i < opcoes.Clientes; ++i) {
      clientes.emplace_back(Cliente, servidor.Porta(), i % 2 == 0, std::ref(prontos), std::ref(parar),
                            std::ref(resultados[static_cast<std::size_t>(i)]));
    }
    prontos.arrive_and_wait();
    const double entradaS = std::chrono::duration<double>(Clock::now() - inicioEntrada).count();
    const auto inicio = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(opcoes.Segundos));
    parar = true;
    for (auto& cliente : clientes) cliente.join();
    const double duracao = std::chrono::duration<double>(Clock::now() - inicio).count();

    std::vector<double> latencias;
    int erros = 0;
    for (const auto& resultado : resultados) {
      latencias.insert(latencias.end(), resultado.LatenciasMs.begin(), resultado.LatenciasMs.end());
      erros += resultado.Erros;
    }
    const auto pares = latencias.size();
    std::printf("rotulix-server benchmark: %d clients, %d s, server threads %s, PBKDF2 iterations %d\n",
                opcoes.Clientes, opcoes.Segundos,
                opcoes.ThreadsServidor > 0 ? std::to_string(opcoes.ThreadsServidor).c_str() : "auto",
                opcoes.Iteracoes);
    std::printf("  sign-in of all clients      %8.2f s\n", entradaS);
    std::printf("  pairs (call + fetch)        %8zu\n", pares);
    std::printf("  throughput                  %8.0f pairs/s\n", static_cast<double>(pares) / duracao);
    std::printf("  latency p50                 %8.2f ms\n", Percentil(latencias, 0.50));
    std::printf("  latency p99                 %8.2f ms\n", Percentil(latencias, 0.99));
    std::printf("  latency max                 %8.2f ms\n", Percentil(latencias, 1.0));
    std::printf("  errors                      %8d\n", erros);
    std::printf("  server peak memory (VmHWM)  %8.1f MiB\n", static_cast<double>(servidor.PicoDeMemoriaKiB()) / 1024.0);
    codigo = erros == 0 ? 0 : 1;
  }
  std::filesystem::remove_all(pasta);
  return codigo;
}
