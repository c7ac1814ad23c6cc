// Load on the application server: N clients on loopback each sign in once
// and then repeat the pair AlunosDaTurma + fetch of cdsAlunosDaTurma for a
// 40-student class. Prints throughput (pairs per second), latency
// percentiles of one pair, errors, and the server's peak resident memory.
//
//   server_bench [--clients 200] [--seconds 10] [--server-threads 0] [--iterations 10000]
//                [--attackers 32] [--attacker-addresses 8] [--postgres URL]
//
// Without --postgres the server keeps the school in a SQLite file. With it
// (an empty PostgreSQL database, which the run fills), the runs are made on
// SQLite, on one server over PostgreSQL, and on two servers over that one
// database with the clients, the attackers and the honest user spread over
// both, as behind a load balancer; the shared sign-in counters are cleared
// before each run.
//
// The run is made four times, each against a fresh server: quiet; while
// --attackers connections from --attacker-addresses loopback addresses
// (127.0.0.10, .11, ...) send wrong passwords for one login as fast as they
// are answered (the server's default throttling on); the same attack from
// the honest clients' own address (a school behind one address); and the same with
// throttling off, so that every guess costs a full hash. During the
// measured interval an honest user signs in again and again from another
// address (127.0.0.2), where it had signed in before the attack; the
// slowest of those sign-ins is printed.
//
// The demo school is created with a reduced PBKDF2 iteration count so that
// 200 sign-ins do not dominate the run; sign-in is not part of the measured
// pairs, and its time is printed apart. The attacked login has the
// production iteration count, so each guess costs what it would in a school.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <latch>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "appserver/AberturaDeBanco.h"
#include "appserver/EscolaDemo.h"
#include "appserver/Esquema.h"
#include "appserver/HashSenha.h"
#include "appserver/Usuarios.h"
#include "remote/ClientDataSet.h"
#include "remote/DataModulo.h"
#include "remote/DataSets.h"
#include "remote/Frame.h"
#include "remote/Mensagens.h"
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
  int EnderecosAtacantes = 8;
  std::string Postgres;
};

constexpr const char* kUso =
    "usage: server_bench [--clients N] [--seconds N] [--server-threads N] [--iterations N]\n"
    "                    [--attackers N] [--attacker-addresses N] [--postgres URL]\n"
    "Measures rotulix-server with N clients repeating a call and fetch, quiet and under a\n"
    "wrong-password attack (with and without the sign-in throttle). Defaults: 200 clients,\n"
    "10 s, server threads auto (0), PBKDF2 iterations 10000, 32 attackers from 8 addresses.\n"
    "With --postgres URL (an empty PostgreSQL database) it also measures one and two servers\n"
    "over PostgreSQL.\n";

// Each option takes a whole number in its range; anything else is an error.
TOpcoes LeOpcoes(int argc, char** argv) {
  TOpcoes opcoes;
  struct TFaixa {
    int* valor;
    int minimo;
    int maximo;
  };
  const std::map<std::string, TFaixa> nomes{
      {"--clients", {&opcoes.Clientes, 1, 5000}},
      {"--seconds", {&opcoes.Segundos, 1, 3600}},
      {"--server-threads", {&opcoes.ThreadsServidor, 0, 256}},
      {"--iterations", {&opcoes.Iteracoes, 1000, 10000000}},
      {"--attackers", {&opcoes.Atacantes, 0, 1000}},
      {"--attacker-addresses", {&opcoes.EnderecosAtacantes, 1, 200}}};
  for (int i = 1; i < argc; i += 2) {
    const std::string nome = argv[i];
    if (nome == "--postgres" && i + 1 < argc) {
      opcoes.Postgres = argv[i + 1];
      if (!appserver::EnderecoPostgres(opcoes.Postgres))
        throw std::invalid_argument("--postgres needs a postgresql:// URL");
      continue;
    }
    const auto achado = nomes.find(nome);
    if (achado == nomes.end()) throw std::invalid_argument("unknown option " + nome);
    if (i + 1 >= argc) throw std::invalid_argument(nome + " needs a value");
    const std::string texto = argv[i + 1];
    std::size_t lidos = 0;
    int valor = 0;
    try {
      valor = std::stoi(texto, &lidos);
    } catch (const std::exception&) {
      lidos = 0;
    }
    const TFaixa& faixa = achado->second;
    if (lidos != texto.size() || valor < faixa.minimo || valor > faixa.maximo) {
      throw std::invalid_argument(nome + " must be a whole number from " +
                                  std::to_string(faixa.minimo) + " to " +
                                  std::to_string(faixa.maximo) + ", not \"" + texto + "\"");
    }
    *faixa.valor = valor;
  }
  return opcoes;
}

// rotulix-server in the background, its first output line read through a pipe.
class TServidor {
 public:
  TServidor(const std::string& banco, const std::filesystem::path& diario, int threads,
            const std::vector<std::string>& extras) {
    int canal[2];
    if (pipe(canal) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> args{ROTULIX_SERVER_PATH,
                                  "serve",
                                  "--db",
                                  banco,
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
  std::size_t Feitos = 0;  // pairs that gave the 40 rows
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
        if (cdsAlunosDaTurma.RecordCount() == 40) {
          ++resultado.Feitos;
        } else {
          ++resultado.Erros;
        }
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

// A bare protocol client on a socket bound to a given loopback address,
// as a second machine would be; the data module cannot choose its source.
class TClienteCru {
 public:
  TClienteCru(std::uint16_t porta, const std::string& origem) {
    FSocket.open(asio::ip::tcp::v4());
    FSocket.bind({asio::ip::make_address(origem), 0});
    FSocket.connect({asio::ip::make_address("127.0.0.1"), porta});
    FSocket.set_option(asio::ip::tcp::no_delay(true));
    const auto saudacao = Troca(remote::SaudacaoDoCliente("server_bench"));
    if (saudacao.contains("error")) throw std::runtime_error("greeting refused");
  }

  // Signs in; true when the password was checked and right, false when it
  // was checked and wrong; std::nullopt when refused unchecked (wait, busy).
  std::optional<bool> Entra(std::string_view login, std::string_view senha) {
    const std::vector<remote::TParametro> entradas{
        {0, remote::TTipoDado::tdWideString, std::string(login)},
        {1, remote::TTipoDado::tdWideString, std::string(senha)}};
    const auto resposta =
        Troca(remote::PedidoDeChamada(FId++, "TSMRotulix.BuscaProfessor", entradas));
    if (resposta.contains("error")) return std::nullopt;
    return !resposta.at("out").at(0).at("value").get<std::string>().empty();
  }

 private:
  nlohmann::json Troca(const nlohmann::json& pedido) {
    asio::write(FSocket, asio::buffer(remote::MontaQuadro(remote::SerializaMensagem(pedido))));
    remote::TCabecalhoQuadro cabecalho{};
    asio::read(FSocket, asio::buffer(cabecalho));
    std::string conteudo(remote::TamanhoDoQuadro(cabecalho), '\0');
    asio::read(FSocket, asio::buffer(conteudo));
    return remote::InterpretaMensagem(conteudo);
  }

  asio::io_context FContexto;
  asio::ip::tcp::socket FSocket{FContexto};
  std::int64_t FId = 1;
};

struct TContagemAtaque {
  std::atomic<long> Respondidas{0};  // every answer to a guess
  std::atomic<long> Conferidas{0};   // guesses whose password was hashed
};

// Sends wrong passwords for the attacked login from one address until told
// to stop; counts the answers and, apart, the guesses actually checked.
void Atacante(std::uint16_t porta, const std::string& origem, int numero, std::atomic<bool>& parar,
              TContagemAtaque& contagem) {
  // The attackers' own work would run on their machines, not on the
  // server's: here it yields the shared processors to the server and the
  // honest clients, or the figures would measure this program's attackers.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
  try {
    TClienteCru cliente(porta, origem);
    while (!parar.load(std::memory_order_relaxed)) {
      const auto resposta = cliente.Entra(kLoginAtacado, "wrong-guess-" + std::to_string(numero));
      ++contagem.Respondidas;
      if (resposta) ++contagem.Conferidas;
    }
  } catch (const std::exception& erro) {
    std::cerr << "attacker failed: " << erro.what() << "\n";
  }
}

// Signs in as an honest user from 127.0.0.2 every 200 ms until told to
// stop; keeps the slowest sign-in and counts the ones that failed. (The
// user has signed in from there before the attack, as a school's users
// have from their school's addresses.)
void EntradaHonesta(std::uint16_t porta, std::atomic<bool>& parar, double& piorMs, int& falhas) {
  while (!parar.load(std::memory_order_relaxed)) {
    const auto t0 = Clock::now();
    try {
      TClienteCru cliente(porta, "127.0.0.2");
      if (cliente.Entra("secretaria", "bench-password-secretaria") != true) ++falhas;
    } catch (const std::exception&) {
      ++falhas;
    }
    piorMs = std::max(piorMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

struct TCenario {
  const char* Nome;
  int Atacantes;
  std::vector<std::string> OpcoesServidor;
  // The attackers share the honest clients' address (127.0.0.1), as a
  // school behind one NAT address sees its own pupils guessing.
  bool DoEnderecoDosClientes = false;
};

struct TMedida {
  double EntradaS = 0;
  std::size_t Pares = 0;  // pairs that gave the 40 rows
  double Vazao = 0;
  double P50 = 0;
  double P99 = 0;
  double Maximo = 0;
  int Erros = 0;  // pairs or sign-ins of the honest clients that failed
  long Respondidas = 0;
  long Conferidas = 0;
  double PiorEntradaMs = 0;
  int EntradasFalhas = 0;
  double MemoriaMiB = 0;
};

// Where the school is kept and how many servers serve it.
struct TArranjo {
  const char* Nome;
  std::string Banco;
  int Servidores;
};

TMedida Mede(const TOpcoes& opcoes, const TArranjo& arranjo, const std::filesystem::path& pasta,
             const TCenario& cenario) {
  if (appserver::EnderecoPostgres(arranjo.Banco)) {
    // Each run starts with no sign-in history, as a fresh server in memory does.
    const auto banco =
        appserver::AbreBanco(arranjo.Banco, appserver::TBancoDados::TModo::bmAbrirExistente);
    banco->ExecutaFixo("DELETE FROM controle_entradas; DELETE FROM sucessos_entrada");
  }
  std::vector<std::unique_ptr<TServidor>> servidores;
  for (int i = 0; i < arranjo.Servidores; ++i) {
    servidores.push_back(std::make_unique<TServidor>(
        arranjo.Banco, pasta / "server.log", opcoes.ThreadsServidor, cenario.OpcoesServidor));
  }
  // Connection i goes to server i mod n, as a load balancer spreads them.
  const auto porta = [&servidores](int i) {
    return servidores[static_cast<std::size_t>(i) % servidores.size()]->Porta();
  };
  std::vector<TResultadoCliente> resultados(static_cast<std::size_t>(opcoes.Clientes));
  std::latch prontos(opcoes.Clientes + 1);
  std::atomic<bool> parar{false};
  std::atomic<bool> pararAtaque{false};
  TContagemAtaque contagem;
  TMedida medida;
  const auto inicioEntrada = Clock::now();
  std::vector<std::thread> clientes;
  for (int i = 0; i < opcoes.Clientes; ++i) {
    clientes.emplace_back(Cliente, porta(i / 2), i % 2 == 0, std::ref(prontos), std::ref(parar),
                          std::ref(resultados[static_cast<std::size_t>(i)]));
  }
  prontos.arrive_and_wait();
  medida.EntradaS = std::chrono::duration<double>(Clock::now() - inicioEntrada).count();
  // The honest user of 127.0.0.2 signed in there once before.
  for (int i = 0; i < arranjo.Servidores; ++i)
    TClienteCru(porta(i), "127.0.0.2").Entra("secretaria", "bench-password-secretaria");
  // The attack starts once every honest client has signed in, and runs a
  // second before the measured interval so that it is in full swing.
  std::vector<std::thread> atacantes;
  for (int i = 0; i < cenario.Atacantes; ++i) {
    const std::string origem =
        cenario.DoEnderecoDosClientes
            ? std::string("127.0.0.1")
            : "127.0.0." + std::to_string(10 + i % opcoes.EnderecosAtacantes);
    atacantes.emplace_back(Atacante, porta(i), origem, i, std::ref(pararAtaque),
                           std::ref(contagem));
  }
  if (cenario.Atacantes > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
  for (auto& resultado : resultados) {
    resultado.LatenciasMs.clear();
    resultado.Feitos = 0;
  }
  const long respondidasAntes = contagem.Respondidas;
  const long conferidasAntes = contagem.Conferidas;
  const auto inicio = Clock::now();
  std::thread honesta(EntradaHonesta, porta(1), std::ref(parar), std::ref(medida.PiorEntradaMs),
                      std::ref(medida.EntradasFalhas));
  std::this_thread::sleep_for(std::chrono::seconds(opcoes.Segundos));
  parar = true;
  honesta.join();
  for (auto& cliente : clientes) cliente.join();
  const double duracao = std::chrono::duration<double>(Clock::now() - inicio).count();
  medida.Respondidas = contagem.Respondidas - respondidasAntes;
  medida.Conferidas = contagem.Conferidas - conferidasAntes;
  pararAtaque = true;
  for (auto& atacante : atacantes) atacante.join();

  std::vector<double> latencias;
  for (const auto& resultado : resultados) {
    latencias.insert(latencias.end(), resultado.LatenciasMs.begin(), resultado.LatenciasMs.end());
    medida.Erros += resultado.Erros;
  }
  for (const auto& resultado : resultados) medida.Pares += resultado.Feitos;
  medida.Erros += medida.EntradasFalhas;
  medida.Vazao = static_cast<double>(medida.Pares) / duracao;
  medida.P50 = Percentil(latencias, 0.50);
  medida.P99 = Percentil(latencias, 0.99);
  medida.Maximo = Percentil(latencias, 1.0);
  for (const auto& servidor : servidores) {
    medida.MemoriaMiB =
        std::max(medida.MemoriaMiB, static_cast<double>(servidor->PicoDeMemoriaKiB()) / 1024.0);
  }
  return medida;
}

// The demo school with a reduced iteration count, and the attacked login.
void CriaEscola(const std::string& endereco, int iteracoes) {
  const auto db = appserver::AbreBanco(endereco, appserver::TBancoDados::TModo::bmCriarSeFaltar);
  if (appserver::PreparaEsquema(*db) != 0)
    throw std::runtime_error("the database for the benchmark must be empty");
  appserver::CriaEscolaDemo(
      *db,
      [](std::string_view login) {
        return "bench-password-" + std::string(login.substr(0, login.find('.')));
      },
      iteracoes);
  // The login under attack, added last: the server's stand-in hash for
  // unknown logins takes its (production) iteration count.
  appserver::GravaUsuario(*db, {std::string(kLoginAtacado), "bench-target-password", "Alvo", -1});
}

void Imprime(const char* arranjo, const std::vector<TCenario>& cenarios,
             const std::vector<TMedida>& medidas) {
  std::printf("  %-28s", arranjo);
  for (const auto& cenario : cenarios) std::printf("%22s", cenario.Nome);
  std::printf("\n");
  const auto linha = [&](const char* nome, const char* formato, auto valor) {
    std::printf("  %-28s", nome);
    for (const auto& medida : medidas) std::printf(formato, valor(medida));
    std::printf("\n");
  };
  linha("sign-in of all clients (s)", "%22.2f", [](const TMedida& m) { return m.EntradaS; });
  linha("pairs done (call + fetch)", "%22zu", [](const TMedida& m) { return m.Pares; });
  linha("throughput (pairs/s)", "%22.0f", [](const TMedida& m) { return m.Vazao; });
  linha("latency p50 (ms)", "%22.2f", [](const TMedida& m) { return m.P50; });
  linha("latency p99 (ms)", "%22.2f", [](const TMedida& m) { return m.P99; });
  linha("latency max (ms)", "%22.2f", [](const TMedida& m) { return m.Maximo; });
  linha("honest sign-in, slowest (ms)", "%22.1f", [](const TMedida& m) { return m.PiorEntradaMs; });
  linha("errors (pairs, sign-ins)", "%22d", [](const TMedida& m) { return m.Erros; });
  linha("guesses answered", "%22ld", [](const TMedida& m) { return m.Respondidas; });
  linha("guesses checked (hashed)", "%22ld", [](const TMedida& m) { return m.Conferidas; });
  linha("server peak memory (MiB)", "%22.1f", [](const TMedida& m) { return m.MemoriaMiB; });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUso;
    return 0;
  }
  TOpcoes opcoes;
  try {
    opcoes = LeOpcoes(argc, argv);
  } catch (const std::invalid_argument& erro) {
    std::cerr << "server_bench: " << erro.what() << "\n" << kUso;
    return 2;
  }
  char modelo[] = "/tmp/rotulix-bench-XXXXXX";
  if (mkdtemp(modelo) == nullptr) return 1;
  const std::filesystem::path pasta = modelo;
  std::vector<TArranjo> arranjos{{"SQLite, one server", (pasta / "escola.db").string(), 1}};
  if (!opcoes.Postgres.empty()) {
    arranjos.push_back({"PostgreSQL, one server", opcoes.Postgres, 1});
    arranjos.push_back({"PostgreSQL, two servers", opcoes.Postgres, 2});
  }
  try {
    CriaEscola(arranjos[0].Banco, opcoes.Iteracoes);
    if (!opcoes.Postgres.empty()) CriaEscola(opcoes.Postgres, opcoes.Iteracoes);
  } catch (const std::exception& erro) {
    std::cerr << "server_bench: " << erro.what() << "\n";
    std::filesystem::remove_all(pasta);
    return 1;
  }
  const std::vector<TCenario> cenarios{
      {"quiet", 0, {}},
      {"under attack", opcoes.Atacantes, {}},
      {"attack, same address", opcoes.Atacantes, {}, true},
      {"attack, no throttle",
       opcoes.Atacantes,
       {"--signin-free-failures", "1000000", "--signin-lockout-failures", "1000000",
        "--signin-login-interval-ms", "0"}},
  };
  std::printf(
      "rotulix-server benchmark: %d clients, %d s, server threads %s, PBKDF2 iterations %d "
      "(attacked login %d), %d attackers from %d addresses\n",
      opcoes.Clientes, opcoes.Segundos,
      opcoes.ThreadsServidor > 0 ? std::to_string(opcoes.ThreadsServidor).c_str() : "auto",
      opcoes.Iteracoes, appserver::kIteracoesPadrao, opcoes.Atacantes, opcoes.EnderecosAtacantes);
  std::vector<TMedida> medidas;
  for (const auto& arranjo : arranjos) {
    std::vector<TMedida> doArranjo;
    for (const auto& cenario : cenarios) doArranjo.push_back(Mede(opcoes, arranjo, pasta, cenario));
    Imprime(arranjo.Nome, cenarios, doArranjo);
    medidas.insert(medidas.end(), doArranjo.begin(), doArranjo.end());
  }
  int erros = 0;
  for (const auto& medida : medidas) erros += medida.Erros;
  const int codigo = erros == 0 ? 0 : 1;
  std::filesystem::remove_all(pasta);
  return codigo;
}
