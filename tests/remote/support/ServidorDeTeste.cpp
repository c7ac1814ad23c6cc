#include "tests/remote/support/ServidorDeTeste.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "appserver/BancoDados.h"
#include "appserver/EscolaDemo.h"
#include "appserver/Esquema.h"

namespace rotulix::testes {
namespace {

// A fast hash keeps the many sign-ins of the tests cheap; the hash format
// and its check are the same as with the production iteration count.
void CriaBanco(const std::filesystem::path& arquivo, int iteracoes) {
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
      iteracoes);
}

}  // namespace

TServidorDeTeste::TServidorDeTeste(TOpcoesDeTeste opcoes)
    : FOpcoes(std::move(opcoes)), FBanco(FPasta.Caminho() / "escola.db") {
  CriaBanco(FBanco, FOpcoes.Iteracoes);
  Inicia();
}

std::string TServidorDeTeste::Diario() const {
  std::ifstream arquivo(FPasta.Caminho() / "servidor.log", std::ios::binary);
  return {std::istreambuf_iterator<char>(arquivo), {}};
}

TServidorDeTeste::~TServidorDeTeste() = default;

void TServidorDeTeste::Para() {
  FProcesso.reset();
}

void TServidorDeTeste::Inicia() {
  std::vector<std::string> argv{
      ProgramaServidor().string(),           "serve",     "--db", FBanco.string(), "--listen",
      "127.0.0.1:" + std::to_string(FPorta), "--threads", "4"};
  argv.insert(argv.end(), FOpcoes.Argumentos.begin(), FOpcoes.Argumentos.end());
  if (FOpcoes.LimiteArquivos) {
    // The shell lowers the limit and becomes the server.
    argv.insert(argv.begin(),
                {"/bin/sh", "-c",
                 "ulimit -n " + std::to_string(*FOpcoes.LimiteArquivos) + " && exec \"$@\"", "sh"});
  }
  if (FOpcoes.DiarioParado) {
    // A FIFO opened for reading and writing by the server alone: once its
    // buffer is full, every write to it would wait forever.
    const auto fifo = FPasta.Caminho() / "diario-parado";
    argv.insert(argv.begin(), {"/bin/sh", "-c", "mkfifo \"$0\" && exec 2<>\"$0\" && exec \"$@\"",
                               fifo.string()});
  }
  FProcesso = std::make_unique<TProcessoFilho>(argv, FPasta.Caminho() / "servidor.log");
  const auto linha = FProcesso->LeLinha();
  const auto doisPontos = linha.rfind(':');
  if (linha.find("listening on") == std::string::npos || doisPontos == std::string::npos) {
    throw std::runtime_error("rotulix-server não iniciou: \"" + linha + "\"");
  }
  FPorta = static_cast<std::uint16_t>(std::stoi(linha.substr(doisPontos + 1)));
}

}  // namespace rotulix::testes
