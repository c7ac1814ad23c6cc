#include "tests/remote/support/BalanceadorFalso.h"

#include <array>
#include <thread>

#include <asio.hpp>

namespace rotulix::test {
namespace {

using asio::ip::tcp;

// One relayed connection: the client's socket and the server's, each
// direction copied until either side ends, which closes both.
class TPar : public std::enable_shared_from_this<TPar> {
 public:
  TPar(tcp::socket cliente, tcp::socket servidor)
      : FCliente(std::move(cliente)), FServidor(std::move(servidor)) {}

  void Inicia(const std::string& cabecalho) {
    FCabecalho = cabecalho;
    asio::async_write(FServidor, asio::buffer(FCabecalho),
                      [self = shared_from_this()](const asio::error_code& erro, std::size_t) {
                        if (erro) return self->Fecha();
                        self->Copia(self->FCliente, self->FServidor, self->FIda);
                        self->Copia(self->FServidor, self->FCliente, self->FVolta);
                      });
  }

 private:
  void Copia(tcp::socket& de, tcp::socket& para, std::array<char, 16384>& bloco) {
    de.async_read_some(asio::buffer(bloco), [self = shared_from_this(), &de, &para, &bloco](
                                                const asio::error_code& erro, std::size_t lidos) {
      if (erro) return self->Fecha();
      asio::async_write(para, asio::buffer(bloco.data(), lidos),
                        [self, &de, &para, &bloco](const asio::error_code& e, std::size_t) {
                          if (e) return self->Fecha();
                          self->Copia(de, para, bloco);
                        });
    });
  }

  void Fecha() {
    asio::error_code ignorado;
    FCliente.close(ignorado);
    FServidor.close(ignorado);
  }

  tcp::socket FCliente;
  tcp::socket FServidor;
  std::string FCabecalho;
  std::array<char, 16384> FIda{};
  std::array<char, 16384> FVolta{};
};

}  // namespace

class TBalanceadorFalso::TImpl {
 public:
  TImpl(std::uint16_t portaServidor, std::string cabecalho, std::string origem)
      : FDestino(asio::ip::make_address("127.0.0.1"), portaServidor),
        FOrigem(asio::ip::make_address(origem), 0),
        FCabecalho(std::move(cabecalho)) {
    Aceita();
    FThread = std::thread([this] { FContexto.run(); });
  }
  ~TImpl() {
    FContexto.stop();
    FThread.join();
  }

  std::uint16_t Porta() const { return FAceitador.local_endpoint().port(); }

 private:
  void Aceita() {
    FAceitador.async_accept([this](const asio::error_code& erro, tcp::socket cliente) {
      if (erro) return;
      Conecta(std::move(cliente));
      Aceita();
    });
  }

  void Conecta(tcp::socket cliente) {
    auto servidor = std::make_shared<tcp::socket>(FContexto);
    asio::error_code erro;
    servidor->open(tcp::v4(), erro);
    if (!erro) servidor->bind(FOrigem, erro);
    if (erro) return;
    auto doCliente = std::make_shared<tcp::socket>(std::move(cliente));
    servidor->async_connect(FDestino, [this, servidor, doCliente](const asio::error_code& e) {
      if (e) return;
      std::make_shared<TPar>(std::move(*doCliente), std::move(*servidor))->Inicia(FCabecalho);
    });
  }

  asio::io_context FContexto;
  tcp::acceptor FAceitador{FContexto, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
  tcp::endpoint FDestino;
  tcp::endpoint FOrigem;
  std::string FCabecalho;
  std::thread FThread;
};

TBalanceadorFalso::TBalanceadorFalso(std::uint16_t portaServidor, std::string cabecalho,
                                     std::string origem)
    : FImpl(std::make_unique<TImpl>(portaServidor, std::move(cabecalho), std::move(origem))) {}
TBalanceadorFalso::~TBalanceadorFalso() = default;

std::uint16_t TBalanceadorFalso::Porta() const {
  return FImpl->Porta();
}

}  // namespace rotulix::test
