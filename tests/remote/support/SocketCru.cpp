/*
 * Speaks the server's framed JSON over a plain blocking socket. A message is dumped, framed by
 * MontaQuadro and written; an answer is read as a header, then as the number of bytes that header
 * gives. Reads wait in poll under a time limit, writes have none. Saudacao and Entra each take the
 * next answer on the connection, so one left unread earlier would be taken for theirs.
 */
#include "tests/remote/support/SocketCru.h"

#include <chrono>
#include <stdexcept>

#include <poll.h>

#include "remote/Frame.h"
#include "remote/Mensagens.h"

namespace rotulix::test {

using nlohmann::json;

TSocketCru::TSocketCru(std::uint16_t porta, const char* origem) {
  if (origem != nullptr) {
    FSocket.open(asio::ip::tcp::v4());
    // Binding before connecting fixes the source address; port 0 lets the system pick the port.
    FSocket.bind({asio::ip::make_address(origem), 0});
  }
  FSocket.connect({asio::ip::make_address("127.0.0.1"), porta});
}

void TSocketCru::EnviaBytes(std::string_view bytes) {
  asio::write(FSocket, asio::buffer(bytes));
}
void TSocketCru::Envia(std::string_view conteudo) {
  EnviaBytes(remote::MontaQuadro(conteudo));
}
void TSocketCru::EnviaJson(const json& mensagem) {
  Envia(std::string_view(mensagem.dump()));
}

std::optional<json> TSocketCru::Recebe(int limiteMs) {
  remote::TCabecalhoQuadro cabecalho{};
  // The limit covers header and content separately, so 10000 ms can become nearly 20 seconds in
  // all.
  if (!LeTudo(asio::buffer(cabecalho), limiteMs)) return std::nullopt;
  std::string conteudo(remote::TamanhoDoQuadro(cabecalho), '\0');
  if (!LeTudo(asio::buffer(conteudo), limiteMs)) return std::nullopt;
  return json::parse(conteudo);
}

bool TSocketCru::FechadoPeloServidor(int limiteMs) {
  pollfd estado{FSocket.native_handle(), POLLIN, 0};
  if (::poll(&estado, 1, limiteMs) <= 0) return false;
  char byte;
  asio::error_code erro;
  const auto lidos = FSocket.read_some(asio::buffer(&byte, 1), erro);
  // A byte sent by the server gives lidos == 1, hence false, and is consumed.
  return erro && lidos == 0;
}

void TSocketCru::Saudacao() {
  EnviaJson(remote::SaudacaoDoCliente("teste"));
  const auto resposta = Recebe();
  if (!resposta || resposta->contains("error")) throw std::runtime_error("saudação recusada");
}

json TSocketCru::Entra(std::string_view login, std::string_view senha, std::int64_t id) {
  EnviaJson(Chamada("TSMRotulix.BuscaProfessor", json::array({Texto(login), Texto(senha)}), id));
  auto resposta = Recebe(60000);
  if (!resposta) throw std::runtime_error("conexão fechada na entrada");
  return *resposta;
}

// Waits at most limiteMs for the data, so a server that hangs fails the test.
bool TSocketCru::LeTudo(asio::mutable_buffer destino, int limiteMs) {
  // The deadline is set once, so data trickling in cannot extend it: with a limit of 10000 ms,
  // after 4000 ms poll waits at most 6000.
  const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(limiteMs);
  std::size_t lidos = 0;
  while (lidos < destino.size()) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
                           fim - std::chrono::steady_clock::now())
                           .count();
    pollfd estado{FSocket.native_handle(), POLLIN, 0};
    if (resta <= 0 || ::poll(&estado, 1, static_cast<int>(resta)) <= 0) return false;
    asio::error_code erro;
    lidos += FSocket.read_some(asio::buffer(destino + lidos), erro);
    if (erro) return false;
  }
  return true;
}

json Chamada(const std::string& metodo, json params, json id) {
  return {{"id", std::move(id)}, {"op", "call"}, {"method", metodo}, {"params", std::move(params)}};
}

json Texto(std::string_view valor) {
  return {{"type", "wstring"}, {"value", valor}};
}

}  // namespace rotulix::test
