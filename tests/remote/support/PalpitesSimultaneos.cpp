#include "tests/remote/support/PalpitesSimultaneos.h"

#include <memory>
#include <stdexcept>

#include "tests/remote/support/SocketCru.h"

namespace rotulix::test {

int PalpitesSimultaneos(const std::vector<std::uint16_t>& portas, const std::string& login, int n) {
  std::vector<std::unique_ptr<TSocketCru>> sockets;
  for (int i = 0; i < n; ++i) {
    sockets.push_back(
        std::make_unique<TSocketCru>(portas[static_cast<std::size_t>(i) % portas.size()]));
    sockets.back()->Saudacao();
  }
  for (auto& socket : sockets) {
    socket->EnviaJson(Chamada("TSMRotulix.BuscaProfessor",
                              nlohmann::json::array({Texto(login), Texto("senha-errada")})));
  }
  int conferidas = 0;
  for (auto& socket : sockets) {
    const auto resposta = socket->Recebe(30000);
    if (!resposta) throw std::runtime_error("a guess was not answered");
    if (!resposta->contains("error")) ++conferidas;
  }
  return conferidas;
}

}  // namespace rotulix::test
