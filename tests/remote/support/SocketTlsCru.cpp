/*
 * Carries the same framed JSON through a TLS stream, building its calls with Chamada and Texto.
 * The constructor connects and completes the handshake, so an existing object is ready to send.
 * Reads block with no time limit here.
 */
#include "tests/remote/support/SocketTlsCru.h"

#include <stdexcept>
#include <string>

#include "remote/Frame.h"
#include "remote/Mensagens.h"
#include "tests/remote/support/SocketCru.h"

namespace rotulix::test {

using nlohmann::json;

TSocketTlsCru::TSocketTlsCru(std::uint16_t porta, const char* origem,
                             const std::filesystem::path& autoridade) {
  FTls.load_verify_file(autoridade.string());
  // The stream already exists and took its verify mode from FTls when it was built, so the mode is
  // set on the stream itself, before the handshake.
  FFluxo.set_verify_mode(asio::ssl::verify_peer);
  auto& socket = FFluxo.next_layer();
  socket.open(asio::ip::tcp::v4());
  socket.bind({asio::ip::make_address(origem), 0});
  socket.connect({asio::ip::make_address("127.0.0.1"), porta});
  FFluxo.handshake(asio::ssl::stream_base::client);
}

void TSocketTlsCru::EnviaJson(const json& mensagem) {
  asio::write(FFluxo, asio::buffer(remote::MontaQuadro(mensagem.dump())));
}

std::optional<json> TSocketTlsCru::Recebe() {
  remote::TCabecalhoQuadro cabecalho{};
  asio::error_code erro;
  asio::read(FFluxo, asio::buffer(cabecalho), erro);
  // A connection that ends inside the header or the content counts as no answer, while complete
  // content that is not JSON makes parse throw.
  if (erro) return std::nullopt;
  std::string conteudo(remote::TamanhoDoQuadro(cabecalho), '\0');
  asio::read(FFluxo, asio::buffer(conteudo), erro);
  if (erro) return std::nullopt;
  return json::parse(conteudo);
}

void TSocketTlsCru::Saudacao() {
  EnviaJson(remote::SaudacaoDoCliente("teste"));
  const auto resposta = Recebe();
  if (!resposta || resposta->contains("error")) throw std::runtime_error("saudação recusada");
}

json TSocketTlsCru::Entra(std::string_view login, std::string_view senha, std::int64_t id) {
  EnviaJson(Chamada("TSMRotulix.BuscaProfessor", json::array({Texto(login), Texto(senha)}), id));
  auto resposta = Recebe();
  if (!resposta) throw std::runtime_error("conexão fechada na entrada");
  return *resposta;
}

}  // namespace rotulix::test
