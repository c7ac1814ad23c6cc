#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <asio.hpp>
#include <nlohmann/json.hpp>

namespace rotulix::test {

// A client that writes raw bytes, to send what the real client never would.
// It may connect from another loopback address (127.0.0.2, ...) to stand
// for another machine.
class TSocketCru {
 public:
  explicit TSocketCru(std::uint16_t porta, const char* origem = nullptr);

  void EnviaBytes(std::string_view bytes);
  void Envia(std::string_view conteudo);
  void EnviaJson(const nlohmann::json& mensagem);

  // The next answer; nothing when the server closed the connection or sent
  // nothing within the time limit.
  std::optional<nlohmann::json> Recebe(int limiteMs = 10000);
  // True when the server closes the connection within the time limit
  // (without sending anything first).
  bool FechadoPeloServidor(int limiteMs);

  // Greets the server; the greeting must be accepted.
  void Saudacao();
  // Signs in with BuscaProfessor; returns the answer.
  nlohmann::json Entra(std::string_view login, std::string_view senha, std::int64_t id = 1);

  asio::ip::tcp::socket& Socket() { return FSocket; }

 private:
  bool LeTudo(asio::mutable_buffer destino, int limiteMs);

  asio::io_context FContexto;
  asio::ip::tcp::socket FSocket{FContexto};
};

nlohmann::json Chamada(const std::string& metodo, nlohmann::json params, nlohmann::json id = 1);
nlohmann::json Texto(std::string_view valor);

}  // namespace rotulix::test
