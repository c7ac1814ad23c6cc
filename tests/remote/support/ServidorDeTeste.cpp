#include "tests/remote/support/ServidorDeTeste.h"

#include <stdexcept>

#include "appserver/BancoDados.h"
#include "appserver/EscolaDemo.h"
#include "appserver/Esquema.h"

namespace rotulix::testes {
namespace {

// A fast hash keeps the many sign-ins of the tests cheap; the hash format
// and its check are the same as with the production iteration count.
constexpr int kIteracoesDeTeste = 1000;

void CriaBanco(const std::filesystem::path& arquivo) {
  appserver::TBancoDados banco(arquivo, appserver::TBancoDados::TModo::bmCriarSeFaltar);
  appserver::PreparaEsquema(banco);
  appserver::CriaEscolaDemo(
      banco,
      [](std::string_view login) -> std::string {
        for (const auto& conta : {kSecretaria, kAna, kJoao}) {
          if (login == conta.Login) return conta.Senha;
        }
        throw std::logic_error("usuário demo inesperado");
      },
      kIteracoesDeTeste);
}

}  // namespace

TServidorDeTeste::TServidorDeTeste() : FBanco(FPasta.Caminho() / "escola.db") {
  CriaBanco(FBanco);
  Inicia();
}

TServidorDeTeste::~TServidorDeTeste() = default;

void TServidorDeTeste::Para() { FProcesso.reset(); }

void TServidorDeTeste::Inicia() {
  FProcesso = std::make_unique<TProcessoFilho>(std::vector<std::string>{
      ProgramaServidor().string(), "serve", "--db", FBanco.string(), "--listen",
      "127.0.0.1:" + std::to_string(FPorta), "--threads", "4"});
  const auto linha = FProcesso->LeLinha();
  const auto doisPontos = linha.rfind(':');
  if (linha.find("listening on") == std::string::npos || doisPontos == std::string::npos) {
    throw std::runtime_error("rotulix-server não iniciou: \"" + linha + "\"");
  }
  FPorta = static_cast<std::uint16_t>(std::stoi(linha.substr(doisPontos + 1)));
}

}  // namespace rotulix::testes
