/*
 * Builds the server's options from the command line and an optional settings file, then runs the
 * server until it stops. The arguments are parsed twice: once to find --config, and again with the
 * file's settings placed in front. Each option left out keeps the default held in TOpcoesServidor,
 * and a malformed number ends the command before the server is constructed.
 */
#include <iostream>
#include <set>
#include <stdexcept>

#include "appserver/Argumentos.h"
#include "appserver/ArquivoDeOpcoes.h"
#include "appserver/Servidor.h"
#include "appserver/Verbos.h"
#include "remote/ConfiguracaoServidor.h"

namespace rotulix::appserver {
namespace {

// Gives the default when the option is absent, without holding it to the minimum. That lets a
// default of 0 mean automatic where 0 cannot be typed, as with --db-connections.
int Numero(const TArgumentos& argumentos, const std::string& nome, int minimo, int padrao) {
  const auto texto = argumentos.Opcao(nome);
  if (!texto) return padrao;
  std::size_t fim = 0;
  int valor = 0;
  try {
    valor = std::stoi(*texto, &fim);
  } catch (const std::exception&) {
    fim = 0;
  }
  // stoi stops at the first character it cannot use, so "30s" gives 30 with fim at 2 of 3
  // characters and is refused. Text with no number, or one too large for an int, throws and
  // arrives here with fim at 0.
  if (fim == 0 || fim != texto->size() || valor < minimo) {
    throw std::invalid_argument(nome + " needs a whole number of at least " +
                                std::to_string(minimo));
  }
  return valor;
}

// The minimum of 1 means that no time limit can be turned off with 0. The default passes through
// as a plain count, 1800 for thirty minutes.
std::chrono::seconds Segundos(const TArgumentos& argumentos, const std::string& nome,
                              std::chrono::seconds padrao) {
  return std::chrono::seconds(Numero(argumentos, nome, 1, static_cast<int>(padrao.count())));
}

// Serves both as the options that take a value and as the list handed to the settings file's
// reader. --config is left out and added only for the command line, so it is not among the names
// given for the file.
const std::set<std::string> kOpcoesServe{"--db",
                                         "--listen",
                                         "--threads",
                                         "--tls-cert",
                                         "--tls-key",
                                         "--max-connections",
                                         "--max-connections-per-address",
                                         "--idle-timeout",
                                         "--signin-timeout",
                                         "--frame-timeout",
                                         "--hash-threads",
                                         "--hash-queue",
                                         "--signin-free-failures",
                                         "--signin-lockout-failures",
                                         "--signin-lockout-seconds",
                                         "--signin-login-interval-ms", "--db-connections"};

// The arguments with the settings of the --config file in front, so that
// the command line has the last word.
TArgs ComArquivoDeOpcoes(const TArgs& args, const std::set<std::string>& comValor) {
  // This first parse looks at the command line alone, and its other values are discarded.
  const auto arquivo = TArgumentos(args, comValor).Opcao("--config");
  if (!arquivo) return args;
  auto juntos = OpcoesDoArquivo(*arquivo, kOpcoesServe);
  // The order matters: with "--threads 4" in the file and "--threads 8" typed, the later 8 must
  // win, which relies on TArgumentos taking the last of a repeated option. The typed --config
  // stays in the list, so the second parse must know it too.
  juntos.insert(juntos.end(), args.begin(), args.end());
  return juntos;
}

}  // namespace

int VerboServe(const TArgs& args) {
  auto comValor = kOpcoesServe;
  comValor.insert("--config");
  const TArgumentos argumentos(ComArquivoDeOpcoes(args, comValor), comValor);
  const auto banco = argumentos.Opcao("--db");
  if (!banco || !argumentos.Posicionais().empty())
    throw std::invalid_argument("--db DB is required");
  TOpcoesServidor opcoes;
  opcoes.Banco = *banco;
  if (const auto escuta = argumentos.Opcao("--listen")) {
    // Port 0 asks the system for a free port, which is printed below.
    const bool portaZero = escuta->ends_with(":0");
    const auto endereco = remote::InterpretaEnderecoServidor(
        portaZero ? escuta->substr(0, escuta->size() - 2) : *escuta);
    opcoes.Host = endereco.Host;
    opcoes.Porta = portaZero ? 0 : endereco.Porta;
  }
  opcoes.Threads = Numero(argumentos, "--threads", 0, opcoes.Threads);
  // 0 is the default for one connection per thread and one more; it is kept by leaving the option
  // out.
  opcoes.ConexoesBanco = Numero(argumentos, "--db-connections", 1, opcoes.ConexoesBanco);
  // A missing option becomes an empty path, and both paths empty select plain TCP.
  opcoes.CertificadoTls = argumentos.Opcao("--tls-cert").value_or("");
  opcoes.ChaveTls = argumentos.Opcao("--tls-key").value_or("");
  opcoes.MaxConexoes = Numero(argumentos, "--max-connections", 1, opcoes.MaxConexoes);
  opcoes.MaxConexoesPorEndereco =
      Numero(argumentos, "--max-connections-per-address", 1, opcoes.MaxConexoesPorEndereco);
  opcoes.TempoOcioso = Segundos(argumentos, "--idle-timeout", opcoes.TempoOcioso);
  opcoes.TempoEntrada = Segundos(argumentos, "--signin-timeout", opcoes.TempoEntrada);
  opcoes.TempoQuadro = Segundos(argumentos, "--frame-timeout", opcoes.TempoQuadro);
  opcoes.ThreadsHash = Numero(argumentos, "--hash-threads", 0, opcoes.ThreadsHash);
  opcoes.FilaHash = static_cast<std::size_t>(
      Numero(argumentos, "--hash-queue", 1, static_cast<int>(opcoes.FilaHash)));
  auto& entradas = opcoes.Entradas;
  entradas.FalhasLivres = Numero(argumentos, "--signin-free-failures", 1, entradas.FalhasLivres);
  entradas.FalhasParaBloqueio =
      Numero(argumentos, "--signin-lockout-failures", 1, entradas.FalhasParaBloqueio);
  entradas.Bloqueio = Segundos(argumentos, "--signin-lockout-seconds", entradas.Bloqueio);
  // Counted in milliseconds, and unlike the limits in seconds it may be 0.
  entradas.IntervaloLogin =
      std::chrono::milliseconds(Numero(argumentos, "--signin-login-interval-ms", 0,
                                       static_cast<int>(entradas.IntervaloLogin.count())));

  // Constructed before the message, because servidor.Porta() then gives the port really bound,
  // even when 0 was asked for.
  TServidor servidor(opcoes);
  std::cout << "rotulix-server: listening on "
            << remote::TConfiguracaoServidor{opcoes.Host, servidor.Porta()}.Descricao()
            << (opcoes.CertificadoTls.empty() ? "" : " (TLS)") << std::endl;
  // Blocks until the server is stopped. The line above ends in endl, so it is flushed and can be
  // read by a waiting process while this call runs.
  servidor.Executa();
  std::cout << "rotulix-server: stopped" << std::endl;
  return kSaidaOk;
}

}  // namespace rotulix::appserver
