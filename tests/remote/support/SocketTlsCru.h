#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <nlohmann/json.hpp>

namespace rotulix::test {

// TSocketCru over TLS: frames written by hand to a TLS server, from a
// chosen loopback address, trusting the given authority.
class TSocketTlsCru {
 public:
  TSocketTlsCru(std::uint16_t porta, const char* origem, const std::filesystem::path& autoridade);

  void EnviaJson(const nlohmann::json& mensagem);
  // The next answer; nothing when the server closed the connection. The
  // server's own deadlines bound the wait.
  std::optional<nlohmann::json> Recebe();

  // Greets the server; the greeting must be accepted.
  void Saudacao();
  // Signs in with BuscaProfessor; returns the answer.
  nlohmann::json Entra(std::string_view login, std::string_view senha, std::int64_t id = 1);

 private:
  asio::io_context FContexto;
  asio::ssl::context FTls{asio::ssl::context::tls_client};
  asio::ssl::stream<asio::ip::tcp::socket> FFluxo{FContexto, FTls};
};

}  // namespace rotulix::test
