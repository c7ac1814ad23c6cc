#include <iostream>
#include <map>
#include <set>

#include <CLI/CLI.hpp>
#include <stdexcept>

#include "appserver/Argumentos.h"
#include "appserver/ArquivoDeOpcoes.h"
#include "appserver/EnderecoDeEscuta.h"
#include "appserver/LimitesDaMaquina.h"
#include "appserver/Servidor.h"
#include "appserver/Verbos.h"
#include "remote/ConfiguracaoServidor.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

std::chrono::seconds Segundos(const TArgumentos& argumentos, const std::string& nome,
                              std::chrono::seconds padrao) {
  return std::chrono::seconds(argumentos.Numero(nome, 1, static_cast<int>(padrao.count())));
}

// The settings of the --config file, for the options the command line did
// not give: the command line has the last word, and the file's last line
// of a name is the one it gives. The file may name every option of serve
// that the table lets a file set. Returns where each value taken came from.
TOrigensDoArquivo JuntaArquivoDeOpcoes(CLI::App& verbo) {
  const auto arquivo = TArgumentos(verbo).Opcao("--config");
  if (!arquivo) return {};
  std::set<std::string> permitidas;
  for (const auto* opcao : verbo.get_options()) {
    if (opcao->get_configurable() && !opcao->get_lnames().empty()) permitidas.insert(opcao->get_name());
  }
  std::map<std::string, TOpcaoDoArquivo> ultimas;
  for (auto& linha : OpcoesDoArquivo(*arquivo, permitidas)) ultimas[linha.Nome] = std::move(linha);
  TOrigensDoArquivo origens;
  for (const auto& [nome, linha] : ultimas) {
    auto* opcao = verbo.get_option(nome);
    if (opcao->count() != 0) continue;
    opcao->add_result(linha.Valor);
    origens[nome] = *arquivo + ":" + std::to_string(linha.Linha);
  }
  return origens;
}

void LeEscuta(const TArgumentos& argumentos, TOpcoesServidor& opcoes) {
  const auto escuta = argumentos.Opcao("--listen");
  if (!escuta) return;
  try {
    const auto endereco = InterpretaEnderecoDeEscuta(*escuta);
    opcoes.Host = endereco.Host;
    opcoes.Porta = endereco.Porta;
  } catch (const std::invalid_argument& erro) {
    throw argumentos.ErroDoValor("--listen", erro.what());
  }
}

// Both TLS files or neither, said before the database is opened.
void ConfereTls(const TArgumentos& argumentos, const TOpcoesServidor& opcoes) {
  if (opcoes.CertificadoTls.empty() == opcoes.ChaveTls.empty()) return;
  throw argumentos.ErroDoValor(opcoes.CertificadoTls.empty() ? "--tls-key" : "--tls-cert",
                               _("TLS needs both a certificate and a key"));
}

}  // namespace

int VerboServe(CLI::App& verbo) {
  const TArgumentos argumentos(verbo, JuntaArquivoDeOpcoes(verbo));
  const auto banco = argumentos.Opcao("--db");
  if (!banco) throw std::invalid_argument(_("--db DB is required"));
  TOpcoesServidor opcoes;
  opcoes.Banco = *banco;
  // Port 0 asks the system for a free port, which is printed below.
  LeEscuta(argumentos, opcoes);
  opcoes.Threads = argumentos.Numero("--threads", 0, kMaisThreads, opcoes.Threads);
  opcoes.ConexoesBanco =
      argumentos.Numero("--db-connections", 1, kMaisConexoesBanco, opcoes.ConexoesBanco);
  opcoes.TempoLimiteBanco = std::chrono::milliseconds(argumentos.Numero(
      "--db-statement-timeout-ms", 1, static_cast<int>(opcoes.TempoLimiteBanco.count())));
  opcoes.CertificadoTls = argumentos.Opcao("--tls-cert").value_or("");
  opcoes.ChaveTls = argumentos.Opcao("--tls-key").value_or("");
  ConfereTls(argumentos, opcoes);
  opcoes.MaxConexoes = argumentos.Numero("--max-connections", 1, kMaisConexoes, opcoes.MaxConexoes);
  opcoes.MaxConexoesPorEndereco =
      argumentos.Numero("--max-connections-per-address", 1, opcoes.MaxConexoesPorEndereco);
  opcoes.TempoOcioso = Segundos(argumentos, "--idle-timeout", opcoes.TempoOcioso);
  opcoes.TempoEntrada = Segundos(argumentos, "--signin-timeout", opcoes.TempoEntrada);
  opcoes.TempoQuadro = Segundos(argumentos, "--frame-timeout", opcoes.TempoQuadro);
  opcoes.ThreadsHash = argumentos.Numero("--hash-threads", 0, kMaisThreadsHash, opcoes.ThreadsHash);
  opcoes.FilaHash = static_cast<std::size_t>(
      argumentos.Numero("--hash-queue", 1, kMaiorFilaHash, static_cast<int>(opcoes.FilaHash)));
  for (const auto& lista : verbo.get_option("--trusted-proxy")->results()) {
    try {
      const auto redes = InterpretaRedesConfiaveis(lista);
      opcoes.Balanceadores.insert(opcoes.Balanceadores.end(), redes.begin(), redes.end());
    } catch (const std::invalid_argument& erro) {
      throw argumentos.ErroDoValor("--trusted-proxy", erro.what());
    }
  }
  auto& entradas = opcoes.Entradas;
  entradas.FalhasLivres = argumentos.Numero("--signin-free-failures", 1, entradas.FalhasLivres);
  entradas.FalhasParaBloqueio =
      argumentos.Numero("--signin-lockout-failures", 1, entradas.FalhasParaBloqueio);
  entradas.Bloqueio = Segundos(argumentos, "--signin-lockout-seconds", entradas.Bloqueio);
  entradas.IntervaloLogin =
      std::chrono::milliseconds(argumentos.Numero("--signin-login-interval-ms", 0,
                                       static_cast<int>(entradas.IntervaloLogin.count())));
  ConfereComAMaquina(argumentos, opcoes, TLimitesDaMaquina::DestaMaquina());

  TServidor servidor(opcoes);
  // These two lines keep one form in every language: scripts and the
  // service's supervisors read the address from "listening on HOST:PORT".
  std::cout << "rotulix-server: listening on "
            << remote::TConfiguracaoServidor{opcoes.Host, servidor.Porta()}.Descricao()
            << (opcoes.CertificadoTls.empty() ? "" : " (TLS)") << std::endl;
  servidor.Executa();
  std::cout << "rotulix-server: stopped" << std::endl;
  return kSaidaOk;
}

}  // namespace rotulix::appserver
