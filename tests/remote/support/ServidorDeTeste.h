#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "remote/ConfiguracaoServidor.h"
#include "tests/remote/support/Processo.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {

// The users of the test school and their passwords.
struct TContaDeTeste {
  const char* Login;
  const char* Senha;
  const char* Nome;
  int IdProfessor;
};
inline constexpr TContaDeTeste kSecretaria{"secretaria", "senha-da-secretaria",
                                           "Secretaria Acadêmica", -1};
inline constexpr TContaDeTeste kAna{"ana.conceicao", "senha-da-ana", "Ana Beatriz Conceição", 1};
inline constexpr TContaDeTeste kJoao{"joao.araujo", "senha-do-joao", "João Gonçalves Araújo", 2};

// Where a test server keeps the school: a fresh SQLite file, or a fresh
// database in the private PostgreSQL cluster that the tests' fixture starts
// (see TBancoPostgresDeTeste).
enum class TBackend { Sqlite, Postgres };

std::string NomeDoBackend(TBackend backend);

// A fresh, empty database in the test cluster, dropped with the object. The
// cluster is named by ROTULIX_TEST_PG_URL ("postgresql://user@host/", the
// database name left out); without it the constructor raises, so that a
// run without PostgreSQL fails instead of skipping. With a locale
// ("pt_BR.UTF-8") the database collates and classifies text by it, as a
// database made by an administrator's defaults does; else by bytes ("C").
class TBancoPostgresDeTeste {
 public:
  explicit TBancoPostgresDeTeste(const std::string& localidade = {});
  ~TBancoPostgresDeTeste();
  TBancoPostgresDeTeste(const TBancoPostgresDeTeste&) = delete;
  TBancoPostgresDeTeste& operator=(const TBancoPostgresDeTeste&) = delete;

  const std::string& Url() const { return FUrl; }

 private:
  std::string FNome;
  std::string FUrl;
};

// A fresh database of the backend: a file name in pasta, or a new
// PostgreSQL database (kept in banco until it goes).
std::string NovoBanco(TBackend backend, const std::filesystem::path& pasta,
                      std::unique_ptr<TBancoPostgresDeTeste>& banco);

// Fills the database at the address with the demo school, its users having
// the passwords above (hashed with the given PBKDF2 iteration count).
void CriaEscolaDeTeste(const std::string& endereco, int iteracoes = 1000);

// How a test server is set up: extra options of "serve", the PBKDF2
// iteration count of the users' hashes (low by default, so the many
// sign-ins of the tests stay cheap) and a limit on the server's open files.
struct TOpcoesDeTeste {
  std::vector<std::string> Argumentos;
  int Iteracoes = 1000;
  std::optional<int> LimiteArquivos{};
  // Standard error into a pipe that nobody reads, which fills and stalls.
  bool DiarioParado = false;
  TBackend Backend = TBackend::Sqlite;
  // Serve this database (holding the test school already) instead of a new one.
  std::string BancoExistente{};
};

// The real rotulix-server, serving a fresh database (a SQLite file or a
// PostgreSQL database) that holds the demo school with the passwords above,
// on a free loopback port. The files live in a private temporary folder
// that goes away with the object, as does the database; the server's
// standard error goes to a file there.
class TServidorDeTeste {
 public:
  explicit TServidorDeTeste(TOpcoesDeTeste opcoes = {});
  ~TServidorDeTeste();

  // Stops the server; Inicia starts it again on the same port and file.
  void Para();
  void Inicia();
  // The arguments the next Inicia passes beside the database and the port.
  void TrocaArgumentos(std::vector<std::string> argumentos) {
    FOpcoes.Argumentos = std::move(argumentos);
  }

  std::uint16_t Porta() const { return FPorta; }
  remote::TConfiguracaoServidor Configuracao() const { return {"127.0.0.1", FPorta}; }
  std::string Endereco() const { return Configuracao().Descricao(); }
  // The database's address, as "serve --db" takes it.
  const std::string& Banco() const { return FBanco; }
  const std::filesystem::path& Pasta() const { return FPasta.Path(); }
  pid_t Pid() const { return FProcesso ? FProcesso->Pid() : -1; }
  // What the server has written to standard error so far.
  std::string Diario() const;

 private:
  test::TempDir FPasta;
  TOpcoesDeTeste FOpcoes;
  std::unique_ptr<TBancoPostgresDeTeste> FPostgres;
  std::string FBanco;
  std::uint16_t FPorta = 0;
  std::unique_ptr<TProcessoFilho> FProcesso;
};

inline std::filesystem::path ProgramaServidor() {
  return ROTULIX_SERVER_PATH;
}

}  // namespace rotulix::test
