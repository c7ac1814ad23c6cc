// Schema versions on both backends: an older schema is upgraded keeping
// every row, a newer one and a database without the schema are refused.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Esquema.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

// The tables whose rows an upgrade must keep. The sign-in control tables are left out, because
// PoeVersao drops them to imitate version 1 on PostgreSQL.
const char* const kTabelas[] = {"professores", "disciplinas", "turmas",   "turma_disciplinas",
                                "alunos",      "matriculas",  "usuarios", "logotipo"};

// Gives one count per table, as text and in the order of kTabelas, so that two results can be
// compared directly.
std::vector<std::string> Contagens(const std::string& banco) {
  std::vector<std::string> contagens;
  for (const char* tabela : kTabelas) {
    contagens.push_back(ColunaDoBanco(banco, std::string("SELECT COUNT(*) FROM ") + tabela).at(0));
  }
  return contagens;
}

// Opening a database this way does not upgrade it: the test below still reads 1 after PoeVersao
// has put 1 there.
int Versao(const std::string& banco) {
  return appserver::AbreBanco(banco, appserver::TBancoDados::TModo::bmAbrirExistente)
      ->VersaoEsquema();
}

// Writes a schema version as an older or newer server would have left it.
void PoeVersao(TBackend backend, const std::string& banco, int versao) {
  const auto conexao = appserver::AbreBanco(banco, appserver::TBancoDados::TModo::bmAbrirExistente);
  // Version 3's login key, taken away as older servers left the table.
  if (versao <= 2) {
    // SQLite refuses to drop a column that an index uses, so the index goes first. PostgreSQL
    // drops the index along with the column, and the older unique index on lower(login) is then
    // put back.
    conexao->ExecutaFixo(backend == TBackend::Sqlite
                             ? "DROP INDEX usuarios_login_chave; "
                               "ALTER TABLE usuarios DROP COLUMN login_chave"
                             : "ALTER TABLE usuarios DROP COLUMN login_chave; "
                               "CREATE UNIQUE INDEX usuarios_login ON usuarios (lower(login))");
  }
  if (backend == TBackend::Sqlite) {
    conexao->ExecutaFixo(("PRAGMA user_version = " + std::to_string(versao)).c_str());
    return;
  }
  // On PostgreSQL version 1 also lacks these two tables. For a version above the current one
  // neither this step nor the one on login_chave runs, and only the number changes.
  if (versao == 1) conexao->ExecutaFixo("DROP TABLE controle_entradas, sucessos_entrada");
  conexao->ExecutaFixo(("UPDATE versao_esquema SET versao = " + std::to_string(versao)).c_str());
}

// What serve says on its first line and on standard error, and how it ends.
struct TSaidaDoServe {
  // Stays empty when the server ends before it has printed anything, which is how the tests
  // recognise a refusal to start.
  std::string Linha;
  std::string Erros;
  int Codigo;
};

// Port 0 lets the system choose a free port. The first line is read before the process is ended,
// and the log only afterwards, when nothing more can be written to it.
TSaidaDoServe Serve(const std::string& banco, const test::TempDir& pasta) {
  const auto erros = pasta.Path() / "serve.log";
  TProcessoFilho servidor(
      {ProgramaServidor().string(), "serve", "--db", banco, "--listen", "127.0.0.1:0"}, erros);
  TSaidaDoServe saida{servidor.LeLinha(), "", 0};
  saida.Codigo = servidor.Termina();
  std::ifstream arquivo(erros);
  saida.Erros.assign(std::istreambuf_iterator<char>(arquivo), {});
  return saida;
}

class Esquema : public TPorBackend {
 protected:
  test::TempDir FPasta;
  std::unique_ptr<TBancoPostgresDeTeste> FPostgres;
  // Members are initialised in the order they are declared, and NovoBanco needs both the folder
  // and the PostgreSQL holder, so FBanco must stay last.
  const std::string FBanco = NovoBanco(GetParam(), FPasta.Path(), FPostgres);
};

TEST_P(Esquema, AnOlderSchemaIsUpgradedKeepingEveryRow) {
  CriaEscolaDeTeste(FBanco);
  const auto antes = Contagens(FBanco);
  // The rows are counted before the schema is taken back, so the comparison covers both the step
  // down and the upgrade.
  PoeVersao(GetParam(), FBanco, 1);
  ASSERT_EQ(Versao(FBanco), 1);

  const auto migracao = Executa({ProgramaServidor().string(), "migrate", "--db", FBanco});
  ASSERT_EQ(migracao.Codigo, 0) << migracao.Erros;
  EXPECT_NE(migracao.Saida.find("da versão 1 para a " + std::to_string(appserver::kVersaoEsquema)),
            std::string::npos)
      << migracao.Saida;
  EXPECT_EQ(Versao(FBanco), appserver::kVersaoEsquema);
  EXPECT_EQ(Contagens(FBanco), antes);
  // A second migrate finds nothing to do and says so instead of upgrading again.
  const auto outra = Executa({ProgramaServidor().string(), "migrate", "--db", FBanco});
  EXPECT_NE(outra.Saida.find("já está na versão"), std::string::npos) << outra.Saida;

  // serve upgrades an older schema of its own too, and then signs users in.
  PoeVersao(GetParam(), FBanco, 1);
  // The database is at version 1 again, so this time serve itself has to upgrade it. The options
  // name the existing database, so that the server runs on the rows counted above.
  TServidorDeTeste servidor([&] {
    auto opcoes = Opcoes();
    opcoes.BancoExistente = FBanco;
    return opcoes;
  }());
  // Signing in reads usuarios, whose login_chave was dropped, so this shows that the upgrade
  // filled the column again for existing users.
  auto dataModulo = Entra(servidor, kAna);
  EXPECT_EQ(Versao(FBanco), appserver::kVersaoEsquema);
  EXPECT_EQ(Contagens(FBanco), antes);
}

TEST_P(Esquema, ANewerSchemaOrNoneIsRefused) {
  const struct {
    const char* caso;
    int versao;  // 0: the database holds no school
    std::string erro;
  } casos[] = {
      {"newer", appserver::kVersaoEsquema + 1, "mais novo que o deste rotulix-server"},
      {"none", 0, "não tem o esquema do rotulix-server"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // Each case has its own folder and database, as one needs a school with a changed version and
    // the other a database with nothing in it.
    std::unique_ptr<TBancoPostgresDeTeste> postgres;
    test::TempDir pasta;
    const auto banco = NovoBanco(GetParam(), pasta.Path(), postgres);
    if (caso.versao > 0) {
      CriaEscolaDeTeste(banco);
      PoeVersao(GetParam(), banco, caso.versao);
    } else {
      // An empty file, or an empty database.
      appserver::AbreBanco(banco, appserver::TBancoDados::TModo::bmCriarSeFaltar);
    }
    const auto servido = Serve(banco, pasta);
    EXPECT_EQ(servido.Linha, "");
    EXPECT_EQ(servido.Codigo, 1);
    EXPECT_NE(servido.Erros.find(caso.erro), std::string::npos) << servido.Erros;
    if (caso.versao > 0) {
      const auto migracao = Executa({ProgramaServidor().string(), "migrate", "--db", banco});
      EXPECT_EQ(migracao.Codigo, 1);
      EXPECT_NE(migracao.Erros.find(caso.erro), std::string::npos) << migracao.Erros;
      // The refused migrate must leave the newer version number as it was.
      EXPECT_EQ(Versao(banco), caso.versao);
    }
  }
}

ROTULIX_EM_CADA_BACKEND(Esquema);

}  // namespace
}  // namespace rotulix::test
