#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/support/TempFiles.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#include "appserver/AberturaDeBanco.h"
#include "appserver/EscolaDemo.h"
#include "appserver/Esquema.h"

namespace rotulix::test {

// A fast hash keeps the many sign-ins of the tests cheap; the hash format
// and its check are the same as with the production iteration count.
void CriaEscolaDeTeste(const std::string& endereco, int iteracoes) {
  const auto banco = appserver::AbreBanco(endereco, appserver::TBancoDados::TModo::bmCriarSeFaltar);
  appserver::PreparaEsquema(*banco);
  appserver::CriaEscolaDemo(
      *banco,
      [](std::string_view login) -> std::string {
        for (const auto& conta : {kSecretaria, kAna, kJoao}) {
          if (login == conta.Login) return conta.Senha;
        }
        throw std::logic_error("usuário demo inesperado");
      },
      iteracoes);
}

namespace {

std::string UrlDoCluster() {
  const char* url = std::getenv("ROTULIX_TEST_PG_URL");
  if (url == nullptr || *url == '\0') {
    throw std::runtime_error(
        "ROTULIX_TEST_PG_URL is not set: run the tests through ctest or scripts/test.sh, which "
        "start a private PostgreSQL cluster");
  }
  return url;
}

void ExecutaNoCluster(const std::string& sql) {
  appserver::AbreBanco(UrlDoCluster() + "postgres", appserver::TBancoDados::TModo::bmAbrirExistente)
      ->ExecutaFixo(sql.c_str());
}

}  // namespace

std::string NomeDoBackend(TBackend backend) {
  return backend == TBackend::Postgres ? "PostgreSQL" : "SQLite";
}

TBancoPostgresDeTeste::TBancoPostgresDeTeste(const std::string& localidade) {
  static std::atomic<int> contador{0};
  // The name is the test's own: process and counter, no outside text.
  FNome = "rotulix_teste_" + std::to_string(::getpid()) + "_" + std::to_string(++contador);
  ExecutaNoCluster("CREATE DATABASE " + FNome +
                   (localidade.empty() ? std::string()
                                       : " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE '" +
                                             localidade + "' LC_CTYPE '" + localidade + "'"));
  FUrl = UrlDoCluster() + FNome;
}

TBancoPostgresDeTeste::~TBancoPostgresDeTeste() {
  try {
    ExecutaNoCluster("DROP DATABASE IF EXISTS " + FNome + " WITH (FORCE)");
  } catch (const std::exception&) {
    // The cluster goes away at the end of the run anyway.
  }
}

std::string NovoBanco(TBackend backend, const std::filesystem::path& pasta,
                      std::unique_ptr<TBancoPostgresDeTeste>& banco) {
  if (backend == TBackend::Sqlite) return (pasta / "escola.db").string();
  banco = std::make_unique<TBancoPostgresDeTeste>();
  return banco->Url();
}

TServidorDeTeste::TServidorDeTeste(TOpcoesDeTeste opcoes) : FOpcoes(std::move(opcoes)) {
  if (FOpcoes.BancoExistente.empty()) {
    FBanco = NovoBanco(FOpcoes.Backend, FPasta.Path(), FPostgres);
    CriaEscolaDeTeste(FBanco, FOpcoes.Iteracoes);
  } else {
    FBanco = FOpcoes.BancoExistente;
  }
  Inicia();
}

std::string TServidorDeTeste::Diario() const {
  std::ifstream arquivo(FPasta.Path() / "servidor.log", std::ios::binary);
  return {std::istreambuf_iterator<char>(arquivo), {}};
}

TServidorDeTeste::~TServidorDeTeste() = default;

void TServidorDeTeste::Para() {
  FProcesso.reset();
}

void TServidorDeTeste::Inicia() {
  std::vector<std::string> argv{
      ProgramaServidor().string(),           "serve",     "--db", FBanco, "--listen",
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
    const auto fifo = FPasta.Path() / "diario-parado";
    argv.insert(argv.begin(), {"/bin/sh", "-c", "mkfifo \"$0\" && exec 2<>\"$0\" && exec \"$@\"",
                               fifo.string()});
  }
  FProcesso = std::make_unique<TProcessoFilho>(argv, FPasta.Path() / "servidor.log");
  const auto linha = FProcesso->LeLinha();
  const auto doisPontos = linha.rfind(':');
  if (linha.find("listening on") == std::string::npos || doisPontos == std::string::npos) {
    throw std::runtime_error("rotulix-server não iniciou: \"" + linha + "\"");
  }
  FPorta = static_cast<std::uint16_t>(std::stoi(linha.substr(doisPontos + 1)));
}

}  // namespace rotulix::test
