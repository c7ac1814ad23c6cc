#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "remote/ConfiguracaoServidor.h"
#include "remote/ResultadoBusca.h"

namespace rotulix::remote {

// The single connection of the client to the application server. It holds
// named parameters ("HostName", "Port", ...) like a database connection
// component, runs BeforeConnect before every connect, greets the server with
// the protocol version, and then carries method calls and provider fetches,
// one at a time. A server whose greeting is not the Rotulix protocol's is
// left before anything else (a password) is sent to it. The server keeps the parameters of a call
// for this connection, so the fetch that follows returns the rows the call selected.
class TConexaoServidor {
 public:
  TConexaoServidor();
  ~TConexaoServidor();
  TConexaoServidor(const TConexaoServidor&) = delete;
  TConexaoServidor& operator=(const TConexaoServidor&) = delete;

  std::map<std::string, std::string> Params;
  std::function<void(TConexaoServidor&)> BeforeConnect;
  std::chrono::milliseconds TempoLimiteConexao{10000};
  // How long to wait for each answer (and for the TLS handshake) before
  // giving up on a silent server.
  std::chrono::milliseconds TempoLimiteResposta{60000};

  bool Connected() const;
  // true: connects unless already connected; a link that the server has
  // closed in the meantime counts as lost, so this reconnects after a loss.
  // false: closes the link. Either way a failed connect is forgotten.
  void SetConnected(bool conectado);

  // Calls "Classe.Metodo" with its inputs; returns the outputs by ordinal.
  std::vector<TParametro> ExecutaMetodo(std::string_view nome,
                                        const std::vector<TParametro>& entradas);
  // Fetches all rows of a provider of a server class.
  TResultadoBusca BuscaProvider(std::string_view classe, std::string_view provider);

  // The host and port named by Params "HostName" and "Port", and TLS as
  // "TLS" ("yes") and "TLSCAFile" say.
  TConfiguracaoServidor Configuracao() const;

 private:
  class TCanal;

  void Conecta();
  void Desconecta();
  std::string Troca(std::string_view mensagem);

  std::unique_ptr<TCanal> FCanal;
  std::int64_t FProximoId = 1;
  // The failure of the last connect: calls made without a connection raise
  // it again rather than connect anew, so a command connects once and
  // reports a failure once, until SetConnected asks for a new attempt.
  std::exception_ptr FFalhaDeConexao;
};

}  // namespace rotulix::remote
