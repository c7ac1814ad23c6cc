#include "tests/remote/support/InundacaoDeConexoes.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "remote/Frame.h"
#include "remote/Mensagens.h"

namespace rotulix::test {
namespace {

sockaddr_in Endereco(const std::string& ip, std::uint16_t porta) {
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_port = htons(porta);
  ::inet_pton(AF_INET, ip.c_str(), &endereco.sin_addr);
  return endereco;
}

void EnviaTudo(int fd, const std::string& bytes) {
  std::size_t enviados = 0;
  while (enviados < bytes.size()) {
    const auto n = ::send(fd, bytes.data() + enviados, bytes.size() - enviados, MSG_NOSIGNAL);
    if (n <= 0) return;  // closed by the server: seen when reading
    enviados += static_cast<std::size_t>(n);
  }
}

// A header announcing 64 bytes, which never come.
const std::string kCabecalhoSemCorpo("\x00\x00\x00\x40", 4);

}  // namespace

TInundacaoDeConexoes::TInundacaoDeConexoes(std::uint16_t porta, int conexoes, int enderecos,
                                           TComportamentoDeInundacao comportamento)
    : FPorta(porta), FComportamento(comportamento), FConexoes(static_cast<std::size_t>(conexoes)) {
  if (::pipe2(FAcordar, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
  for (int i = 0; i < conexoes; ++i) {
    auto& conexao = FConexoes[static_cast<std::size_t>(i)];
    conexao.Origem = "127.0.0." + std::to_string(10 + i % enderecos);
    Abre(conexao);
  }
  FCondutor = std::jthread([this] { Conduz(); });
}

TInundacaoDeConexoes::~TInundacaoDeConexoes() {
  const char byte = 0;
  [[maybe_unused]] const auto escrito = ::write(FAcordar[1], &byte, 1);
  FCondutor.join();
  for (auto& conexao : FConexoes) {
    if (conexao.Fd >= 0) ::close(conexao.Fd);
  }
  ::close(FAcordar[0]);
  ::close(FAcordar[1]);
}

void TInundacaoDeConexoes::EsperaTodasParadas() {
  std::unique_lock trava(FTrava);
  FMudou.wait(trava,
              [this] { return FParadas == static_cast<int>(FConexoes.size()) || !FErro.empty(); });
}

int TInundacaoDeConexoes::Fechadas() const {
  std::lock_guard trava(FTrava);
  return FFechadas;
}

std::string TInundacaoDeConexoes::Erro() const {
  std::lock_guard trava(FTrava);
  return FErro;
}

void TInundacaoDeConexoes::Abre(TConexao& conexao) {
  conexao.Lido.clear();
  conexao.Parada = false;
  conexao.Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const auto origem = Endereco(conexao.Origem, 0);
  const auto destino = Endereco("127.0.0.1", FPorta);
  if (conexao.Fd < 0 ||
      ::bind(conexao.Fd, reinterpret_cast<const sockaddr*>(&origem), sizeof origem) != 0 ||
      ::connect(conexao.Fd, reinterpret_cast<const sockaddr*>(&destino), sizeof destino) != 0) {
    const std::string erro = std::strerror(errno);
    if (conexao.Fd >= 0) ::close(conexao.Fd);
    conexao.Fd = -1;
    std::lock_guard trava(FTrava);
    if (FErro.empty()) FErro = "connect from " + conexao.Origem + ": " + erro;
    FMudou.notify_all();
    return;
  }
  if (FComportamento == TComportamentoDeInundacao::Muda) {
    conexao.Parada = true;
  } else {
    EnviaTudo(conexao.Fd, remote::MontaQuadro(remote::SaudacaoDoCliente("inundacao").dump()));
  }
  if (conexao.Parada && !conexao.JaParou) {
    conexao.JaParou = true;
    std::lock_guard trava(FTrava);
    ++FParadas;
    FMudou.notify_all();
  }
}

// Reads what the server sent: the answer to the greeting (then the header
// goes out), or the end of the connection (then it is opened again).
void TInundacaoDeConexoes::Le(TConexao& conexao) {
  char bloco[4096];
  const auto n = ::recv(conexao.Fd, bloco, sizeof bloco, 0);
  if (n > 0) {
    conexao.Lido.append(bloco, static_cast<std::size_t>(n));
    if (conexao.Parada || conexao.Lido.size() < remote::kFrameHeaderSize) return;
    remote::TCabecalhoQuadro cabecalho{};
    std::memcpy(cabecalho.data(), conexao.Lido.data(), cabecalho.size());
    if (conexao.Lido.size() < cabecalho.size() + remote::TamanhoDoQuadro(cabecalho)) return;
    EnviaTudo(conexao.Fd, kCabecalhoSemCorpo);
    conexao.Parada = true;
    if (!conexao.JaParou) {
      conexao.JaParou = true;
      std::lock_guard trava(FTrava);
      ++FParadas;
      FMudou.notify_all();
    }
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  ::close(conexao.Fd);
  conexao.Fd = -1;
  {
    std::lock_guard trava(FTrava);
    ++FFechadas;
  }
  Abre(conexao);
}

void TInundacaoDeConexoes::Conduz() {
  std::vector<pollfd> estados;
  while (true) {
    estados.assign(1, pollfd{FAcordar[0], POLLIN, 0});
    for (const auto& conexao : FConexoes) estados.push_back({conexao.Fd, POLLIN, 0});
    if (::poll(estados.data(), estados.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (estados[0].revents != 0) return;
    for (std::size_t i = 1; i < estados.size(); ++i) {
      if (estados[i].fd >= 0 && estados[i].revents != 0) Le(FConexoes[i - 1]);
    }
  }
}

}  // namespace rotulix::test
