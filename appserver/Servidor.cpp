#include "appserver/Servidor.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <asio.hpp>

#include "appserver/Atendimento.h"
#include "appserver/PoolBancoDados.h"
#include "appserver/Sessao.h"
#include "remote/Frame.h"
#include "remote/Mensagens.h"
#include "remote/Protocol.h"

namespace rotulix::appserver {
namespace {

using asio::ip::tcp;

// One client connection: reads a frame, answers it, and reads the next.
// Only one operation is pending at a time, so the session needs no lock.
class TConexaoCliente : public std::enable_shared_from_this<TConexaoCliente> {
 public:
  TConexaoCliente(tcp::socket socket, TPoolBancoDados& bancos)
      : FSocket(std::move(socket)), FBancos(bancos) {}

  void Inicia() {
    asio::error_code ignorado;
    FSocket.set_option(tcp::no_delay(true), ignorado);
    LeCabecalho();
  }

 private:
  void LeCabecalho() {
    asio::async_read(FSocket, asio::buffer(FCabecalho),
                     [self = shared_from_this()](const asio::error_code& erro, std::size_t) {
                       if (!erro) self->CabecalhoLido();
                     });
  }

  void CabecalhoLido() {
    const auto tamanho = remote::TamanhoDoQuadro(FCabecalho);
    if (tamanho > remote::kMaxRequestFrameSize) {
      // The rest of the frame is never read, so the stream cannot be resynchronised.
      Responde({remote::SerializaMensagem(remote::RespostaDeErro(
                    nullptr, "quadro acima do tamanho máximo de " +
                                 std::to_string(remote::kMaxRequestFrameSize) + " bytes")),
                true});
      return;
    }
    FConteudo.assign(tamanho, '\0');
    asio::async_read(FSocket, asio::buffer(FConteudo),
                     [self = shared_from_this()](const asio::error_code& erro, std::size_t) {
                       if (!erro) self->QuadroLido();
                     });
  }

  void QuadroLido() { Responde(AtendeQuadro(FBancos.DaThread(), FSessao, FConteudo)); }

  void Responde(TResposta resposta) {
    if (resposta.Conteudo.size() > remote::kMaxFrameSize) {
      resposta.Conteudo = remote::SerializaMensagem(
          remote::RespostaDeErro(nullptr, "a resposta passa do tamanho máximo de um quadro"));
    }
    FSaida = remote::MontaQuadro(resposta.Conteudo);
    asio::async_write(FSocket, asio::buffer(FSaida),
                      [self = shared_from_this(), encerra = resposta.Encerra](const asio::error_code& erro,
                                                                              std::size_t) {
                        if (erro) return;
                        if (encerra) {
                          asio::error_code ignorado;
                          self->FSocket.shutdown(tcp::socket::shutdown_both, ignorado);
                          return;
                        }
                        self->LeCabecalho();
                      });
  }

  tcp::socket FSocket;
  TPoolBancoDados& FBancos;
  TSessao FSessao;
  remote::TCabecalhoQuadro FCabecalho{};
  std::string FConteudo;
  std::string FSaida;
};

}  // namespace

class TServidor::TImpl {
 public:
  explicit TImpl(const TOpcoesServidor& opcoes)
      : FBancos(opcoes.Banco),
        FAceitador(FContexto, tcp::endpoint(asio::ip::make_address(opcoes.Host), opcoes.Porta)),
        FSinais(FContexto, SIGINT, SIGTERM),
        FThreads(opcoes.Threads > 0 ? opcoes.Threads
                                    : std::max(2, static_cast<int>(std::thread::hardware_concurrency()))) {
    FSinais.async_wait([this](const asio::error_code& erro, int) {
      if (!erro) FContexto.stop();
    });
    Aceita();
  }

  std::uint16_t Porta() const { return FAceitador.local_endpoint().port(); }

  void Executa() {
    std::vector<std::jthread> trabalhadores;
    for (int i = 1; i < FThreads; ++i) trabalhadores.emplace_back([this] { FContexto.run(); });
    FContexto.run();
  }

  void Para() { FContexto.stop(); }

 private:
  void Aceita() {
    FAceitador.async_accept([this](const asio::error_code& erro, tcp::socket socket) {
      if (!erro) std::make_shared<TConexaoCliente>(std::move(socket), FBancos)->Inicia();
      // Running out of descriptors must not stop the server from accepting later.
      if (erro != asio::error::operation_aborted) Aceita();
    });
  }

  TPoolBancoDados FBancos;
  asio::io_context FContexto;
  tcp::acceptor FAceitador;
  asio::signal_set FSinais;
  int FThreads;
};

TServidor::TServidor(const TOpcoesServidor& opcoes) : FImpl(std::make_unique<TImpl>(opcoes)) {}
TServidor::~TServidor() = default;

std::uint16_t TServidor::Porta() const { return FImpl->Porta(); }
void TServidor::Executa() { FImpl->Executa(); }
void TServidor::Para() { FImpl->Para(); }

}  // namespace rotulix::appserver
