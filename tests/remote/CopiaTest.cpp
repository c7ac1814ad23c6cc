// Moving a school between databases with "rotulix-server copy".

#include <gtest/gtest.h>

#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/SMGeralClient.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

// Every row of the school, table by table, in a fixed order.
std::vector<std::vector<std::string>> Escola(const std::string& banco) {
  // Each row is joined into one text because ColunaDoBanco yields a single column. Joining with
  // NULL gives NULL in SQL, so a missing teacher becomes '-' and the rest of the class stays
  // comparable. The ORDER BY clauses matter, since two databases may return the same rows in
  // different orders.
  const char* const consultas[] = {
      "SELECT id_professor || '|' || nome FROM professores ORDER BY id_professor",
      "SELECT id_disciplina || '|' || nome FROM disciplinas ORDER BY id_disciplina",
      "SELECT id_turma || '|' || periodo || '|' || curso || '|' || turno || '|' || serie || '|' "
      "|| grupo || '|' || COALESCE(CAST(id_professor AS TEXT), '-') || '|' || descricao "
      "FROM turmas ORDER BY id_turma",
      "SELECT id_turma || '|' || id_disciplina FROM turma_disciplinas "
      "ORDER BY id_turma, id_disciplina",
      "SELECT rm || '|' || nome FROM alunos ORDER BY rm",
      "SELECT id_turma || '|' || id_disciplina || '|' || rm || '|' || num_linha FROM matriculas "
      "ORDER BY id_turma, id_disciplina, rm",
      "SELECT login || '|' || senha_hash || '|' || nome || '|' || id_professor FROM usuarios "
      "ORDER BY login",
  };
  std::vector<std::vector<std::string>> linhas;
  for (const char* consulta : consultas) linhas.push_back(ColunaDoBanco(banco, consulta));
  return linhas;
}

class Copia : public TPorBackend {};

// From SQLite into the backend under test (and, for PostgreSQL, back): the
// copy holds every row and the logo, signs users in with their own
// passwords, and a second copy into it is refused unless --replace.
TEST_P(Copia, MovesEveryRowAndRefusesANonEmptyTargetUnlessTold) {
  test::TempDir pasta;
  const auto origem = (pasta.Path() / "origem.db").string();
  CriaEscolaDeTeste(origem);
  // A teacher-less class: NULL must stay NULL.
  ExecutaNoBanco(origem,
                 "INSERT INTO turmas (id_turma, periodo, curso, turno, serie, grupo, id_professor, "
                 "descricao) VALUES (90, '2025', 'EJA', 'Noite', '1', 'A', NULL, 'EJA')");
  std::unique_ptr<TBancoPostgresDeTeste> postgres;
  test::TempDir pastaDestino;
  const auto destino = NovoBanco(GetParam(), pastaDestino.Path(), postgres);

  const auto copia =
      Executa({ProgramaServidor().string(), "copy", "--from", origem, "--to", destino});
  ASSERT_EQ(copia.Codigo, 0) << copia.Erros;
  EXPECT_NE(copia.Saida.find("matriculas 1494"), std::string::npos) << copia.Saida;
  EXPECT_NE(copia.Saida.find("usuarios 3"), std::string::npos) << copia.Saida;
  EXPECT_EQ(Escola(destino), Escola(origem));

  const auto recusada =
      Executa({ProgramaServidor().string(), "copy", "--from", origem, "--to", destino});
  EXPECT_EQ(recusada.Codigo, 1);
  EXPECT_NE(recusada.Erros.find("--replace"), std::string::npos) << recusada.Erros;
  ExecutaNoBanco(origem, "DELETE FROM matriculas WHERE id_turma = 1");
  const auto substituida = Executa(
      {ProgramaServidor().string(), "copy", "--from", origem, "--to", destino, "--replace"});
  ASSERT_EQ(substituida.Codigo, 0) << substituida.Erros;
  EXPECT_EQ(Escola(destino), Escola(origem));

  TServidorDeTeste servidor([&] {
    auto opcoes = Opcoes();
    opcoes.BancoExistente = destino;
    return opcoes;
  }());
  auto dataModulo = Entra(servidor, kSecretaria);
  auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
  remote::TClientDataSet cdsLogotipo(remote::datasets::cdsLogotipoQuelt, conexao);
  remote::TSMGeralClient(conexao).RetornaLogotipoQuelt();
  EXPECT_EQ(Reabre(cdsLogotipo, "ARQUIVO"), ColunaDoBanco(origem, "SELECT arquivo FROM logotipo"));

  if (GetParam() == TBackend::Postgres) {
    const auto devolta = (pasta.Path() / "devolta.db").string();
    const auto volta =
        Executa({ProgramaServidor().string(), "copy", "--from", destino, "--to", devolta});
    ASSERT_EQ(volta.Codigo, 0) << volta.Erros;
    EXPECT_EQ(Escola(devolta), Escola(origem));
  }
}

ROTULIX_EM_CADA_BACKEND(Copia);

}  // namespace
}  // namespace rotulix::test
