/*
 * Holds one connection to the application server and sends one request at a time over it, waiting
 * for the answer. ExecutaMetodo and BuscaProvider build a message, pass it to Troca, which frames
 * it and reads one frame back, and then parse the result. Troca connects first when there is no
 * channel, and Conecta itself uses Troca for the greeting. A network or framing failure in Troca
 * drops the channel, so that a later request starts on a new one. A failed attempt to connect is
 * remembered in FFalhaDeConexao and raised again until SetConnected clears it.
 */
#include "remote/ConexaoServidor.h"

#include <optional>

#include <poll.h>
#include <asio.hpp>
#include <asio/ssl.hpp>

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "remote/ConfiguracaoServidor.h"
#include "remote/Frame.h"
#include "remote/Mensagens.h"
#include "remote/Protocol.h"
#include "remote/RemoteErrors.h"
#include "rotulix/Version.h"

namespace rotulix::remote {

// The socket, its TLS layer when asked for, and its I/O context; kept out
// of the header so that users of the connection do not compile Asio. Every
// operation runs with a time limit, so a silent server cannot hold the
// client forever.
class TConexaoServidor::TCanal {
 public:
  // The order matters for destruction: Tls refers to Socket and Socket to Contexto, so each is
  // declared after what it uses and goes away first.
  asio::io_context Contexto;
  asio::ip::tcp::socket Socket{Contexto};
  std::optional<asio::ssl::context> ContextoTls;
  std::optional<asio::ssl::stream<asio::ip::tcp::socket&>> Tls;

  void Conecta(const TConfiguracaoServidor& servidor, std::chrono::milliseconds limiteConexao,
               std::chrono::milliseconds limiteResposta) {
    asio::ip::tcp::resolver resolvedor(Contexto);
    asio::error_code erro;
    const auto enderecos = resolvedor.resolve(servidor.Host, std::to_string(servidor.Porta), erro);
    if (erro) throw asio::system_error(erro);
    Espera(limiteConexao, [&](auto pronto) {
      asio::async_connect(
          Socket, enderecos,
          [pronto](const asio::error_code& e, const asio::ip::tcp::endpoint&) { pronto(e, 0); });
    });
    Socket.set_option(asio::ip::tcp::no_delay(true));
    if (servidor.Tls) IniciaTls(servidor, limiteResposta);
  }

  void Escreve(std::string_view quadro, std::chrono::milliseconds limite) {
    Espera(limite, [&](auto pronto) {
      NoFluxo([&](auto& fluxo) { asio::async_write(fluxo, asio::buffer(quadro), pronto); });
    });
  }

  std::string LeQuadro(std::chrono::milliseconds limite) {
    TCabecalhoQuadro cabecalho{};
    // Header and body are two reads, each with the whole limit, so a frame may take up to twice
    // that.
    Le(asio::buffer(cabecalho), limite);
    const auto tamanho = TamanhoDoQuadro(cabecalho);
    // Checked before the buffer is allocated, since the size comes from the other side.
    if (tamanho > kMaxFrameSize) throw EProtocolError(_("server frame above the largest size"));
    std::string conteudo(tamanho, '\0');
    Le(asio::buffer(conteudo), limite);
    return conteudo;
  }

  // The server never speaks unasked, so any event on an idle socket means
  // that the server closed it (or sent something that no request awaits).
  bool FechadoPeloServidor() {
    // With a zero timeout poll looks without waiting; an error result of -1 counts as closed too.
    pollfd estado{Socket.native_handle(), POLLIN, 0};
    return ::poll(&estado, 1, 0) != 0;
  }

 private:
  template <class Operacao>
  void NoFluxo(Operacao&& operacao) {
    if (Tls) {
      operacao(*Tls);
    } else {
      operacao(Socket);
    }
  }

  void Le(asio::mutable_buffer destino, std::chrono::milliseconds limite) {
    Espera(limite, [&](auto pronto) {
      NoFluxo([&](auto& fluxo) { asio::async_read(fluxo, destino, pronto); });
    });
  }

  // Starts one operation and runs it to its end or to the time limit; on
  // the limit the socket is closed and asio::error::timed_out raised.
  template <class Inicio>
  void Espera(std::chrono::milliseconds limite, Inicio&& inicio) {
    asio::error_code erro;
    bool concluida = false;
    // The handler writes to locals of this call, so it must have run before Espera returns.
    inicio([&erro, &concluida](const asio::error_code& e, std::size_t) {
      erro = e;
      concluida = true;
    });
    // A context that ran out of work stays stopped, and without the restart the next run_for would
    // return at once.
    Contexto.restart();
    Contexto.run_for(limite);
    if (!concluida) {
      asio::error_code ignorado;
      // Closing cancels the pending operation, and the second run lets its handler finish while
      // erro, concluida and the caller's buffers still exist. The cancellation code it stores is
      // passed over in favour of timed_out.
      Socket.close(ignorado);
      Contexto.restart();
      Contexto.run();
      throw asio::system_error(asio::error::timed_out);
    }
    if (erro) throw asio::system_error(erro);
  }

  // The server's certificate must chain to a trusted authority and name
  // the host the client asked for.
  void IniciaTls(const TConfiguracaoServidor& servidor, std::chrono::milliseconds limite) {
    ContextoTls.emplace(asio::ssl::context::tls_client);
    ContextoTls->set_options(asio::ssl::context::default_workarounds |
                             asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3 |
                             asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    // A given file takes the place of the system's authorities, which are then not loaded.
    if (servidor.ArquivoCA) {
      asio::error_code erro;
      ContextoTls->load_verify_file(servidor.ArquivoCA->string(), erro);
      if (erro) {
        throw ERemoteError(
            platform::FormatText(_("cannot read the certificate authorities in {0}: {1}"),
                                 servidor.ArquivoCA->string(), erro.message()));
      }
    } else {
      ContextoTls->set_default_verify_paths();
    }
    // Set before Tls is created, because the stream takes its verification settings from the
    // context at that moment.
    ContextoTls->set_verify_mode(asio::ssl::verify_peer);
    ContextoTls->set_verify_callback(asio::ssl::host_name_verification(servidor.Host));
    Tls.emplace(Socket, *ContextoTls);
    // Server Name Indication for host names; addresses are not sent.
    asio::error_code naoEhEndereco;
    asio::ip::make_address(servidor.Host, naoEhEndereco);
    if (naoEhEndereco) SSL_set_tlsext_host_name(Tls->native_handle(), servidor.Host.c_str());
    Espera(limite, [&](auto pronto) {
      Tls->async_handshake(asio::ssl::stream_base::client,
                           [pronto](const asio::error_code& e) { pronto(e, 0); });
    });
  }
};

namespace {

long long MsDesde(std::chrono::steady_clock::time_point inicio) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               inicio)
      .count();
}

// OpenSSL's reason ("certificate verify failed") says more than the code's
// generic message.
// The usual network failures in the user's words; anything rarer keeps the
// system's own text.
std::string DescricaoDoErro(const asio::system_error& erro) {
  const std::pair<std::error_code, const char*> conhecidos[] = {
      {asio::error::timed_out, N_("the server did not answer in time")},
      {asio::error::connection_refused,
       N_("the connection was refused (the server is not running at that address)")},
      {asio::error::connection_reset, N_("the server closed the connection")},
      {asio::error::connection_aborted, N_("the connection was broken off")},
      {asio::error::broken_pipe, N_("the server closed the connection")},
      {asio::error::eof, N_("the server closed the connection")},
      {asio::error::host_not_found, N_("the server's name was not found")},
      {asio::error::host_not_found_try_again,
       N_("the server's name could not be looked up now; try again")},
      {asio::error::network_unreachable, N_("the server's network cannot be reached")},
      {asio::error::host_unreachable, N_("the server cannot be reached over the network")},
  };
  for (const auto& [codigo, texto] : conhecidos) {
    if (erro.code() == codigo) return _(texto);
  }
  return erro.code().message();
}

}  // namespace

// Both are defined here, where TCanal is complete, because destroying FCanal needs the whole type.
TConexaoServidor::TConexaoServidor() = default;
TConexaoServidor::~TConexaoServidor() = default;

bool TConexaoServidor::Connected() const {
  return FCanal != nullptr;
}

void TConexaoServidor::SetConnected(bool conectado) {
  // Clearing the remembered failure allows a new attempt after one that failed.
  FFalhaDeConexao = nullptr;
  if (!conectado) {
    Desconecta();
    return;
  }
  // An idle channel the server has closed is replaced here, before a request is lost on it.
  if (FCanal && FCanal->FechadoPeloServidor()) Desconecta();
  if (!FCanal) Conecta();
}

TConfiguracaoServidor TConexaoServidor::Configuracao() const {
  TConfiguracaoServidor configuracao;
  if (const auto host = Params.find("HostName"); host != Params.end())
    configuracao.Host = host->second;
  if (const auto porta = Params.find("Port"); porta != Params.end()) {
    configuracao.Porta = InterpretaPortaServidor(porta->second);
  }
  if (const auto tls = Params.find("TLS"); tls != Params.end())
    configuracao.Tls = tls->second == "yes";
  // An empty path counts as none, so IniciaTls falls back on the system's authorities.
  if (const auto ca = Params.find("TLSCAFile"); ca != Params.end() && !ca->second.empty()) {
    configuracao.ArquivoCA = ca->second;
  }
  return configuracao;
}

void TConexaoServidor::Conecta() {
  // Runs before Configuracao reads Params, so the handler may still change them.
  if (BeforeConnect) BeforeConnect(*this);
  const auto configuracao = Configuracao();
  const auto inicio = std::chrono::steady_clock::now();
  try {
    auto canal = std::make_unique<TCanal>();
    try {
      canal->Conecta(configuracao, TempoLimiteConexao, TempoLimiteResposta);
    } catch (const asio::system_error& erro) {
      throw EConnectionError(
          platform::FormatText(_("Cannot connect to the application server at {0}: {1} ({2} ms)"),
                               configuracao.Descricao(), DescricaoDoErro(erro), MsDesde(inicio)));
    }
    // Has to be stored before the greeting: Troca would otherwise find no channel and call Conecta
    // again without end.
    FCanal = std::move(canal);
    const EProtocolError outroProtocolo(platform::FormatText(
        _("the server at {0} does not speak the Rotulix protocol"), configuracao.Descricao()));
    nlohmann::json resposta;
    try {
      resposta = InterpretaMensagem(
          Troca(SerializaMensagem(SaudacaoDoCliente(std::string("rotulix ") + kVersion))));
    } catch (const EProtocolError&) {
      throw outroProtocolo;  // a frame too large, or not JSON
    }
    // A Rotulix server names the protocol, or says why it refuses the greeting.
    const auto protocolo = resposta.find("protocol");
    // A reply that carries an error goes on to ValidaSaudacao even without a protocol name. JSON
    // that is not an object, such as [1], has neither and is refused here.
    if (!resposta.contains("error") &&
        (protocolo == resposta.end() || *protocolo != kProtocolName)) {
      throw outroProtocolo;
    }
    ValidaSaudacao(resposta);
  } catch (...) {
    // A channel whose greeting failed must not stay, or Connected would report it and requests
    // would go out on it.
    Desconecta();
    // Later requests raise this same error in Troca instead of waiting for another attempt each
    // time.
    FFalhaDeConexao = std::current_exception();
    throw;
  }
}

void TConexaoServidor::Desconecta() {
  FCanal.reset();
}

std::string TConexaoServidor::Troca(std::string_view mensagem) {
  if (!FCanal) {
    if (FFalhaDeConexao) std::rethrow_exception(FFalhaDeConexao);
    Conecta();
  }
  const auto inicio = std::chrono::steady_clock::now();
  try {
    FCanal->Escreve(MontaQuadro(mensagem), TempoLimiteResposta);
    return FCanal->LeQuadro(TempoLimiteResposta);
  } catch (const asio::system_error& erro) {
    const auto endereco = Configuracao().Descricao();
    // A late answer would otherwise be read as the reply to the next request. The failed request
    // is not sent again: after a lost answer nothing tells whether the server carried it out.
    Desconecta();
    if (erro.code() == asio::error::timed_out) {
      throw EConnectionError(
          platform::FormatText(_("The application server at {0} did not answer within {1} ms"),
                               endereco, MsDesde(inicio)));
    }
    throw EConnectionError(
        platform::FormatText(_("The connection to the application server at {0} was lost: {1}"),
                             endereco, DescricaoDoErro(erro)));
  } catch (const EProtocolError&) {
    // After a refused size the body is still unread, so the next read would not start at a frame
    // header.
    Desconecta();
    throw;
  }
}

std::vector<TParametro> TConexaoServidor::ExecutaMetodo(std::string_view nome,
                                                        const std::vector<TParametro>& entradas) {
  // The number goes into the request and to the reader of its answer; a failed call uses its
  // number up too.
  const auto id = FProximoId++;
  const auto resposta = Troca(SerializaMensagem(PedidoDeChamada(id, nome, entradas)));
  return LeRespostaDeChamada(InterpretaMensagem(resposta), id);
}

TResultadoBusca TConexaoServidor::BuscaProvider(std::string_view classe,
                                                std::string_view provider) {
  const auto id = FProximoId++;
  const auto resposta = Troca(SerializaMensagem(PedidoDeBusca(id, classe, provider)));
  return LeRespostaDeBusca(InterpretaMensagem(resposta), id);
}

}  // namespace rotulix::remote
