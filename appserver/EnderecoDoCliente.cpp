/*
 * Decides under which address an accepted connection is served. A peer outside the balancers'
 * networks goes straight on with its own address; for a balancer, an object that keeps itself
 * alive through its pending handlers reads the header piece by piece against a deadline. It ends
 * either by handing the socket on or by closing it and logging why.
 */
#include "appserver/EnderecoDoCliente.h"

#include <algorithm>
#include <memory>

#include "appserver/CabecalhoProxy.h"
#include "appserver/Diario.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

constexpr std::chrono::steady_clock::duration kPrazoMaximo = 5s;

// Reads a balancer's PROXY header in the pieces it asks for; its deadline
// closes the socket, which ends the pending read.
class TLeituraDoCabecalho : public std::enable_shared_from_this<TLeituraDoCabecalho> {
 public:
  TLeituraDoCabecalho(tcp::socket socket, std::string balanceador, TSegueConexao segue)
      : FSocket(std::move(socket)),
        FPrazo(FSocket.get_executor()),
        FBalanceador(std::move(balanceador)),
        FSegue(std::move(segue)) {}

  // Both handlers hold a shared_ptr to this object, so it must already be owned by one, as
  // make_shared sees to below.
  void Inicia(std::chrono::steady_clock::duration prazo) {
    FPrazo.expires_after(prazo);
    FPrazo.async_wait([self = shared_from_this()](const asio::error_code& erro) {
      // A cancelled wait arrives here with an error, so a finished reading is not taken for a late
      // one.
      if (erro) return;
      // Set before the close, whose effect is to end the pending read with an error; the read's
      // handler then picks the reason by this flag.
      self->FVencido = true;
      asio::error_code ignorado;
      self->FSocket.close(ignorado);
    });
    LeMais();
  }

 private:
  void LeMais() {
    const auto falta = FCabecalho.Falta();
    FParte.resize(falta);
    // Completes only when FParte is full or on an error. Bytes past the requested count stay in
    // the socket for whoever takes it over.
    asio::async_read(FSocket, asio::buffer(FParte),
                     [self = shared_from_this()](const asio::error_code& erro, std::size_t) {
                       if (erro) return self->Fecha(self->FVencido ? "no PROXY protocol header in time"
                                                                   : "closed before its PROXY protocol header");
                       self->Lido();
                     });
  }

  void Lido() {
    FCabecalho.Recebe(FParte);
    switch (FCabecalho.Estado()) {
      case TCabecalhoProxy::TEstado::Lendo:
        return LeMais();
      case TCabecalhoProxy::TEstado::Invalido:
        return Fecha(FCabecalho.Motivo());
      case TCabecalhoProxy::TEstado::Pronto:
        // Ends the wait now, which would otherwise hold this object until the deadline.
        FPrazo.cancel();
        // A header that names no client leaves the balancer's own address.
        return FSegue(std::move(FSocket), FCabecalho.Cliente().value_or(FBalanceador));
    }
  }

  void Fecha(const char* motivo) {
    FPrazo.cancel();
    // After the deadline the socket is already closed; the error code keeps this second close from
    // throwing.
    asio::error_code ignorado;
    FSocket.close(ignorado);
    RegistraEvento(platform::FormatText(_("connection from balancer {0} closed: {1}"),
                                        FBalanceador, motivo));
  }

  // Declared before FPrazo, which is built from this socket's executor.
  tcp::socket FSocket;
  asio::steady_timer FPrazo;
  std::string FBalanceador;
  TSegueConexao FSegue;
  TCabecalhoProxy FCabecalho;
  std::vector<std::uint8_t> FParte;
  bool FVencido = false;
};

}  // namespace

void LeEnderecoDoCliente(tcp::socket socket, const std::vector<TRedeConfiavel>& balanceadores,
                         std::chrono::steady_clock::duration prazo, TSegueConexao segue) {
  asio::error_code erro;
  const auto remoto = socket.remote_endpoint(erro);
  // The peer may already be gone; returning destroys the socket, which closes it, without a log
  // line or a call to segue.
  if (erro) return;
  auto endereco = remoto.address().to_string();
  // Nothing is read from such a peer, so a PROXY header it sends has no say in its address.
  if (!EnderecoConfiavel(balanceadores, endereco)) return segue(std::move(socket), std::move(endereco));
  std::make_shared<TLeituraDoCabecalho>(std::move(socket), std::move(endereco), std::move(segue))
      ->Inicia(std::min(prazo, kPrazoMaximo));
}

}  // namespace rotulix::appserver
