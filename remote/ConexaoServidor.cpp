#include "remote/ConexaoServidor.h"

#include <asio.hpp>
#include <poll.h>

#include "remote/ConfiguracaoServidor.h"
#include "remote/Frame.h"
#include "remote/Mensagens.h"
#include "remote/Protocol.h"
#include "remote/RemoteErrors.h"
#include "rotulix/Version.h"

namespace rotulix::remote {

// The socket and its I/O context; kept out of the header so that users of
// the connection do not compile Asio.
class TConexaoServidor::TCanal {
 public:
  asio::io_context Contexto;
  asio::ip::tcp::socket Socket{Contexto};

  void Conecta(const std::string& host, std::uint16_t porta, std::chrono::milliseconds limite) {
    asio::ip::tcp::resolver resolvedor(Contexto);
    asio::error_code erro;
    const auto enderecos = resolvedor.resolve(host, std::to_string(porta), erro);
    if (erro) throw asio::system_error(erro);
    asio::async_connect(Socket, enderecos,
                        [&erro](const asio::error_code& e, const asio::ip::tcp::endpoint&) {
                          erro = e;
                        });
    Contexto.restart();
    Contexto.run_for(limite);
    if (!Contexto.stopped()) {
      Socket.close();
      Contexto.run();
      throw asio::system_error(asio::error::timed_out);
    }
    if (erro) throw asio::system_error(erro);
    Socket.set_option(asio::ip::tcp::no_delay(true));
  }

  void Escreve(std::string_view quadro) { asio::write(Socket, asio::buffer(quadro)); }

  std::string LeQuadro() {
    TCabecalhoQuadro cabecalho{};
    asio::read(Socket, asio::buffer(cabecalho));
    const auto tamanho = TamanhoDoQuadro(cabecalho);
    if (tamanho > kMaxFrameSize) throw EProtocolError("quadro do servidor acima do tamanho máximo");
    std::string conteudo(tamanho, '\0');
    asio::read(Socket, asio::buffer(conteudo));
    return conteudo;
  }

  // The server never speaks unasked, so any event on an idle socket means
  // that the server closed it (or sent something that no request awaits).
  bool FechadoPeloServidor() {
    pollfd estado{Socket.native_handle(), POLLIN, 0};
    return ::poll(&estado, 1, 0) != 0;
  }
};

TConexaoServidor::TConexaoServidor() = default;
TConexaoServidor::~TConexaoServidor() = default;

bool TConexaoServidor::Connected() const { return FCanal != nullptr; }

void TConexaoServidor::SetConnected(bool conectado) {
  if (!conectado) {
    Desconecta();
    return;
  }
  if (FCanal && FCanal->FechadoPeloServidor()) Desconecta();
  if (!FCanal) Conecta();
}

TConfiguracaoServidor TConexaoServidor::Configuracao() const {
  TConfiguracaoServidor configuracao;
  if (const auto host = Params.find("HostName"); host != Params.end()) configuracao.Host = host->second;
  if (const auto porta = Params.find("Port"); porta != Params.end()) {
    configuracao.Porta = InterpretaPortaServidor(porta->second);
  }
  return configuracao;
}

void TConexaoServidor::Conecta() {
  if (BeforeConnect) BeforeConnect(*this);
  const auto configuracao = Configuracao();
  auto canal = std::make_unique<TCanal>();
  try {
    canal->Conecta(configuracao.Host, configuracao.Porta, TempoLimiteConexao);
  } catch (const asio::system_error& erro) {
    throw EConnectionError("Não foi possível conectar ao servidor de aplicação em " +
                           configuracao.Descricao() + ": " + erro.code().message());
  }
  FCanal = std::move(canal);
  const auto resposta = InterpretaMensagem(
      Troca(SerializaMensagem(SaudacaoDoCliente(std::string("rotulix ") + kVersion))));
  try {
    ValidaSaudacao(resposta);
  } catch (...) {
    Desconecta();
    throw;
  }
}

void TConexaoServidor::Desconecta() { FCanal.reset(); }

std::string TConexaoServidor::Troca(std::string_view mensagem) {
  if (!FCanal) SetConnected(true);
  try {
    FCanal->Escreve(MontaQuadro(mensagem));
    return FCanal->LeQuadro();
  } catch (const asio::system_error& erro) {
    const auto endereco = Configuracao().Descricao();
    Desconecta();
    throw EConnectionError("A conexão com o servidor de aplicação em " + endereco +
                           " foi perdida: " + erro.code().message());
  } catch (const EProtocolError&) {
    Desconecta();
    throw;
  }
}

std::vector<TParametro> TConexaoServidor::ExecutaMetodo(std::string_view nome,
                                                        const std::vector<TParametro>& entradas) {
  const auto id = FProximoId++;
  const auto resposta = Troca(SerializaMensagem(PedidoDeChamada(id, nome, entradas)));
  return LeRespostaDeChamada(InterpretaMensagem(resposta), id);
}

TResultadoBusca TConexaoServidor::BuscaProvider(std::string_view classe, std::string_view provider) {
  const auto id = FProximoId++;
  const auto resposta = Troca(SerializaMensagem(PedidoDeBusca(id, classe, provider)));
  return LeRespostaDeBusca(InterpretaMensagem(resposta), id);
}

}  // namespace rotulix::remote
