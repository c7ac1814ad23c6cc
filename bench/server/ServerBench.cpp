// Load on the application server: N clients on loopback each sign in once
// and then repeat the pair AlunosDaTurma + fetch of cdsAlunosDaTurma for a
// 40-student class. Prints throughput (pairs per second), latency
// percentiles of one pair, errors, and the server's peak resident memory.
//
//   server_bench [--clients 200] [--seconds 10] [--server-threads 0] [--iterations 10000]
//                [--attackers 32]
//
// The run is made three times, each against a fresh server: quiet; while
// --attackers connections send wrong passwords for one login as fast as
// they are answered (the server's default throttling on); and the same
// with throttling off, so that every guess costs a full hash (as from many
// addresses at once).
//
// The demo school is created with a reduced PBKDF2 iteration count so that
// 200 sign-ins do not dominate the run; sign-in is not part of the measured
// pairs, and its time is printed apart. The attacked login has the
// production iteration count, so each guess costs what it would in a school.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "appserver/BancoDados.h"
#include "appserver/EscolaDemo.h"
#include "appserver/Esquema.h"
#include "appserver/HashSenha.h"
#include "appserver/Usuarios.h"
#include "remote/ClientDataSet.h"
#include "remote/DataModulo.h"
#include "remote/DataSets.h"
#include "remote/RemoteErrors.h"
#include "remote/SMRotulixClient.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace rotulix;

constexpr const char* kLoginAtacado = "target.login";

struct TOpcoes {
  int Clientes = 200;
  int Segundos = 10;
  int ThreadsServidor = 0;
  int Iteracoes = 10000;
  int Atacantes = 32;
};

TOpcoes LeOpcoes(int argc, char** argv) {
  TOpcoes opcoes;
  const std::map<std::string, int*> nomes{{"--clients", &opcoes.Clientes},
                                          {"--seconds", &opcoes.Segundos},
                                          {"--server-threads", &opcoes.ThreadsServidor},
                                          {"--iterations", &opcoes.Iteracoes},
                                          {"--attackers", &opcoes.Atacantes}};
  for (int i = 1; i + 1 < argc; i += 2) {
    const auto achado = nomes.find(argv[i]);
    if (achado == nomes.end())
      throw std::invalid_argument(std::string("unknown option ") + argv[i]);
    *achado->second = std::stoi(argv[i + 1]);
  }
  return opcoes;
}

// rotulix-server in the background, its first output line read through a pipe.
class TServidor {
 public:
  TServidor(const std::filesystem::path& banco, int threads,
            const std::vector<std::string>& extras) {
    int canal[2];
    if (pipe(canal) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> args{ROTULIX_SERVER_PATH,
                                  "serve",
                                  "--db",
                                  banco.string(),
                                  "--listen",
                                  "127.0.0.1:0",
                                  "--threads",
                                  std::to_string(threads),
                                  "--max-connections",
                                  "2000",
                                  "--max-connections-per-address",
                                  "2000"};
    args.insert(args.end(), extras.begin(), extras.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
    // One line per failed sign-in would drown the figures.
    const auto diario = banco.parent_path() / "server.log";
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, diario.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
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
    if (linha.find("listening on") == std::string::npos)
      throw std::runtime_error("server did not start: " + linha);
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
      const auto senha = professora ? "bench-password-ana" : "bench-password-secretaria";
      // 200 sign-ins at once overflow the server's queue of password
      // checks; the refused ones try again, as a user would.
      for (int tentativa = 0;; ++tentativa) {
        try {
          if (proxy.BuscaProfessor(usuario, senha).empty())
            throw std::runtime_error("sign-in refused");
          break;
        } catch (const remote::EServerError&) {
          if (tentativa == 200) throw;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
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
      resultado.LatenciasMs.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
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
  std::nth_element(valores.begin(), valores.begin() + static_cast<std::ptrdiff_t>(indice),
                   valores.end());
  return valores[indice];
}

// Sends wrong passwords for the attacked login until told to stop; counts
// the answers (refusals, "busy" and "wait" errors alike).
void Atacante(std::uint16_t porta, int numero, std::atomic<bool>& parar,
              std::atomic<long>& tentativas) {
  try {
    remote::TDataModulo dataModulo({"127.0.0.1", porta});
    auto& conexao = dataModulo.SQLConexaoDataSnapQueltDrevik;
    while (!parar.load(std::memory_order_relaxed)) {
      try {
        conexao.SetConnected(true);
        remote::TSMRotulixClient(conexao).BuscaProfessor(kLoginAtacado,
                                                         "wrong-guess-" + std::to_string(numero));
      } catch (const remote::EServerError&) {
      }
      ++tentativas;
    }
  } catch (const std::exception& erro) {
    std::cerr << "attacker failed: " << erro.what() << "\n";
  }
}

struct TCenario {
  const char* Nome;
  int Atacantes;
  std::vector<std::string> OpcoesServidor;
};

struct TMedida {
  double EntradaS = 0;
  std::size_t Pares = 0;
  double Vazao = 0;
  double P50 = 0;
  double P99 = 0;
  double Maximo = 0;
  int Erros = 0;
  long Tentativas = 0;
  double MemoriaMiB = 0;
};

TMedida Mede(const TOpcoes& opcoes, const std::filesystem::path& banco, const TCenario& cenario) {
  TServidor servidor(banco, opcoes.ThreadsServidor, cenario.OpcoesServidor);
  std::vector<TResultadoCliente> resultados(static_cast<std::size_t>(opcoes.Clientes));
  std::latch prontos(opcoes.Clientes + 1);
  std::atomic<bool> parar{false};
  std::atomic<bool> pararAtaque{false};
  std::atomic<long> tentativas{0};
  TMedida medida;
  const auto inicioEntrada = Clock::now();
  std::vector<std::thread> clientes;
  for (int i = 0; i < opcoes.Clientes; ++i) {
    clientes.emplace_back(Cliente, servidor.Porta(), i % 2 == 0, std::ref(prontos), std::ref(parar),
                          std::ref(resultados[static_cast<std::size_t>(i)]));
  }
  prontos.arrive_and_wait();
  medida.EntradaS = std::chrono::duration<double>(Clock::now() - inicioEntrada).count();
  // The attack starts once every honest client has signed in, and runs a
  // second before the measured interval so that it is in full swing.
  std::vector<std::thread> atacantes;
  for (int i = 0; i < cenario.Atacantes; ++i) {
    atacantes.emplace_back(Atacante, servidor.Porta(), i, std::ref(pararAtaque),
                           std::ref(tentativas));
  }
  if (cenario.Atacantes > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
  for (auto& resultado : resultados) resultado.LatenciasMs.clear();
  const long tentativasAntes = tentativas;
  const auto inicio = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(opcoes.Segundos));
  parar = true;
  for (auto& cliente : clientes) cliente.join();
  const double duracao = std::chrono::duration<double>(Clock::now() - inicio).count();
  medida.Tentativas = tentativas - tentativasAntes;
  pararAtaque = true;
  for (auto& atacante : atacantes) atacante.join();

  std::vector<double> latencias;
  for (const auto& resultado : resultados) {
    latencias.insert(latencias.end(), resultado.LatenciasMs.begin(), resultado.LatenciasMs.end());
    medida.Erros += resultado.Erros;
  }
  medida.Pares = latencias.size();
  medida.Vazao = static_cast<double>(medida.Pares) / duracao;
  medida.P50 = Percentil(latencias, 0.50);
  medida.P99 = Percentil(latencias, 0.99);
  medida.Maximo = Percentil(latencias, 1.0);
  medida.MemoriaMiB = static_cast<double>(servidor.PicoDeMemoriaKiB()) / 1024.0;
  return medida;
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
        db,
        [](std::string_view login) {
          return "bench-password-" + std::string(login.substr(0, login.find('.')));
        },
        opcoes.Iteracoes);
    // The login under attack, added last: the server's stand-in hash for
    // unknown logins takes its (production) iteration count.
    appserver::GravaUsuario(db, {std::string(kLoginAtacado), "bench-target-password", "Alvo", -1});
  }
  const std::vector<TCenario> cenarios{
      {"quiet", 0, {}},
      {"under attack", opcoes.Atacantes, {}},
      {"attack, no throttle",
       opcoes.Atacantes,
       {"--signin-free-failures", "1000000", "--signin-lockout-failures", "1000000",
        "--signin-login-interval-ms", "0"}},
  };
  std::vector<TMedida> medidas;
  for (const auto& cenario : cenarios) medidas.push_back(Mede(opcoes, banco, cenario));

  std::printf(
      "rotulix-server benchmark: %d clients, %d s, server threads %s, PBKDF2 iterations %d "
      "(attacked login %d), %d attackers\n",
      opcoes.Clientes, opcoes.Segundos,
      opcoes.ThreadsServidor > 0 ? std::to_string(opcoes.ThreadsServidor).c_str() : "auto",
      opcoes.Iteracoes, appserver::kIteracoesPadrao, opcoes.Atacantes);
  std::printf("  %-28s", "");
  for (const auto& cenario : cenarios) std::printf("%22s", cenario.Nome);
  std::printf("\n");
  const auto linha = [&](const char* nome, const char* formato, auto valor) {
    std::printf("  %-28s", nome);
    for (const auto& medida : medidas) std::printf(formato, valor(medida));
    std::printf("\n");
  };
  linha("sign-in of all clients (s)", "%22.2f", [](const TMedida& m) { return m.EntradaS; });
  linha("pairs (call + fetch)", "%22zu", [](const TMedida& m) { return m.Pares; });
  linha("throughput (pairs/s)", "%22.0f", [](const TMedida& m) { return m.Vazao; });
  linha("latency p50 (ms)", "%22.2f", [](const TMedida& m) { return m.P50; });
  linha("latency p99 (ms)", "%22.2f", [](const TMedida& m) { return m.P99; });
  linha("latency max (ms)", "%22.2f", [](const TMedida& m) { return m.Maximo; });
  linha("errors", "%22d", [](const TMedida& m) { return m.Erros; });
  linha("wrong-password answers", "%22ld", [](const TMedida& m) { return m.Tentativas; });
  linha("server peak memory (MiB)", "%22.1f", [](const TMedida& m) { return m.MemoriaMiB; });
  int erros = 0;
  for (const auto& medida : medidas) erros += medida.Erros;
  const int codigo = erros == 0 ? 0 : 1;
  std::filesystem::remove_all(pasta);
  return codigo;
}
