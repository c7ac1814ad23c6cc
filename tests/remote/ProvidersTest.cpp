/*
 * Runs the remote client against a live test server: a proxy call such as AlunosDaTurma selects
 * rows on the connection, then a TClientDataSet opened on that same connection fetches them. The
 * result is compared, mostly column by column, with SQL run directly on the server's database.
 * Call and data set share nothing but the connection, so the call has to come before the
 * reopening. Reabre fetches the new selection and returns one column; Coluna then reads further
 * columns of the same rows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <ctime>

#include "appserver/Logotipo.h"
#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/SMGeralClient.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"

namespace rotulix::test {
namespace {

using remote::TClientDataSet;
using remote::TSMRotulixClient;
namespace ds = remote::datasets;

// Every pair of a selecting call and the data set that fetches its rows,
// signed in as staff, compared with the school's file read directly.
class ProvidersTest : public TPorBackend {
 protected:
  // GoogleTest builds a new fixture for each test, so every test has its own server and session
  // and no selection leaks from one test into the next.
  void SetUp() override { FDataModulo = Entra(FServidor, kSecretaria); }
  // Refers to a member of FDataModulo, so it may be used only after SetUp has signed in.
  remote::TConexaoServidor& Conexao() { return FDataModulo->SQLConexaoDataSnapQueltDrevik; }

  // Declared before FDataModulo and therefore destroyed after it: the client goes away while its
  // server still exists.
  TServidorDeTeste FServidor{Opcoes()};
  std::unique_ptr<remote::TDataModulo> FDataModulo;
};

TEST_P(ProvidersTest, AlunosDaTurmaThenCdsAlunosDaTurmaGivesTheStudentsByLineNumber) {
  TClientDataSet cdsAlunosDaTurma(ds::cdsAlunosDaTurma, Conexao());
  // Only the first element spells out std::pair; the other braces convert to the type deduced from
  // it.
  for (const auto& [turma, disciplina] : {std::pair{1, 2}, {3, 7}, {6, 11}}) {
    TSMRotulixClient proxy(Conexao());
    proxy.AlunosDaTurma(turma, disciplina);
    // The three queries share this tail, so each column comes back in the same row order as the
    // data set's.
    const auto onde = " FROM matriculas m JOIN alunos a ON a.rm = m.rm WHERE m.id_turma = " +
                      std::to_string(turma) + " AND m.id_disciplina = " + std::to_string(disciplina) +
                      " ORDER BY m.num_linha";
    EXPECT_EQ(Reabre(cdsAlunosDaTurma, "RM"), ColunaDoBanco(FServidor, "SELECT a.rm" + onde));
    EXPECT_EQ(Coluna(cdsAlunosDaTurma, "ALUNO"), ColunaDoBanco(FServidor, "SELECT a.nome" + onde));
    const auto linhas = Coluna(cdsAlunosDaTurma, "NUM_LINHA");
    EXPECT_EQ(linhas, ColunaDoBanco(FServidor, "SELECT m.num_linha" + onde));
    // Without a lower bound, two empty results would compare equal and the test would pass on no
    // data.
    EXPECT_GE(linhas.size(), 30u);
    EXPECT_LE(linhas.size(), 40u);
  }
  // The benchmark's class: 40 students, line numbers 1 to 40 in order.
  TSMRotulixClient(Conexao()).AlunosDaTurma(1, 2);
  const auto linhas = Reabre(cdsAlunosDaTurma, "NUM_LINHA");
  ASSERT_EQ(linhas.size(), 40u);
  // Values are compared as text: index 0 must hold "1" and index 39 "40".
  for (std::size_t i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i], std::to_string(i + 1));
}

TEST_P(ProvidersTest, SelecionaTurmaThenCdsTurmaGivesTheDescription) {
  TClientDataSet cdsTurma(ds::cdsTurma, Conexao());
  for (const int turma : {1, 4, 6}) {
    TSMRotulixClient(Conexao()).SelecionaTurma(turma, "%");
    EXPECT_EQ(Reabre(cdsTurma, "descricao2"),
              ColunaDoBanco(FServidor, "SELECT descricao FROM turmas WHERE id_turma = " + std::to_string(turma)));
  }
  // Class 6 is still selected from the loop, so an empty result shows that a call without a match
  // also drops the earlier rows.
  TSMRotulixClient(Conexao()).SelecionaTurma(999, "%");
  EXPECT_TRUE(Reabre(cdsTurma, "descricao2").empty());
}

TEST_P(ProvidersTest, SelecionaDisciplinaTurmaThenCdsDisciplinasTurmasGivesTheSubjectName) {
  TClientDataSet cdsDisciplinasTurmas(ds::cdsDisciplinasTurmas, Conexao());
  TSMRotulixClient(Conexao()).SelecionaDisciplinaTurma(1, 5);
  EXPECT_EQ(Reabre(cdsDisciplinasTurmas, "disciplina"),
            ColunaDoBanco(FServidor, "SELECT nome FROM disciplinas WHERE id_disciplina = 5"));
  // A subject that the class does not have gives no row.
  TSMRotulixClient(Conexao()).SelecionaDisciplinaTurma(6, 5);
  EXPECT_TRUE(Reabre(cdsDisciplinasTurmas, "disciplina").empty());
}

TEST_P(ProvidersTest, ListaTurmasThenCdsListaTurmaGivesEveryGridColumn) {
  TClientDataSet cdsListaTurma(ds::cdsListaTurma, Conexao());
  TSMRotulixClient(Conexao()).ListaTurmas("%", "%", "%", "%", "%");
  const auto ids = Reabre(cdsListaTurma, "ID_TURMA");
  auto todas = ColunaDoBanco(FServidor, "SELECT id_turma FROM turmas");
  // Sorting works on a copy because ids must keep the fetched order: below, valores[i] is matched
  // with ids[i]. Both lists sort as text, so their order agrees even where "10" comes before "2".
  auto ordenados = ids;
  std::ranges::sort(ordenados);
  std::ranges::sort(todas);
  EXPECT_EQ(ordenados, todas);
  // The grid reads the same identifier as "id_turma"; names ignore case.
  EXPECT_EQ(Coluna(cdsListaTurma, "id_turma"), ids);
  for (const char* campo : {"periodo", "curso", "turno", "serie", "grupo", "nome_professor"}) {
    const auto valores = Coluna(cdsListaTurma, campo);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // The teacher's name is not read from turmas but through a join; the other fields are plain
      // columns. For "turno" and id "3" this gives "SELECT t.turno FROM turmas t WHERE t.id_turma
      // = 3".
      const auto sql = std::string("SELECT ") +
                       (std::string(campo) == "nome_professor"
                            ? "p.nome FROM turmas t JOIN professores p ON p.id_professor = t.id_professor"
                            : std::string("t.") + campo + " FROM turmas t") +
                       " WHERE t.id_turma = " + ids[i];
      // Wrapping the value in a one-element vector also requires the query to return exactly one
      // row.
      EXPECT_EQ(std::vector{valores[i]}, ColunaDoBanco(FServidor, sql)) << campo;
    }
  }
}

TEST_P(ProvidersTest,
       ListaDisciplinasTurmasThenCdsListaDisciplinaTurmaGivesTheClassSubjectsByName) {
  TClientDataSet cdsListaDisciplinaTurma(ds::cdsListaDisciplinaTurma, Conexao());
  TSMRotulixClient(Conexao()).ListaDisciplinasTurmas(4, "%");
  const auto sql =
      " FROM turma_disciplinas td JOIN disciplinas d USING (id_disciplina) WHERE td.id_turma = 4 ORDER BY d.nome";
  // The tail is a const char*, and two character pointers cannot be added, hence the std::string
  // around it.
  EXPECT_EQ(Reabre(cdsListaDisciplinaTurma, "disciplina"), ColunaDoBanco(FServidor, "SELECT d.nome" + std::string(sql)));
  EXPECT_EQ(Coluna(cdsListaDisciplinaTurma, "ID_DISCIPLINA"),
            ColunaDoBanco(FServidor, "SELECT d.id_disciplina" + std::string(sql)));
}

TEST_P(ProvidersTest, RetornaLogotipoQueltThenCdsLogotipoQueltGivesTheJpegBytes) {
  TClientDataSet cdsLogotipoQuelt(ds::cdsLogotipoQuelt, Conexao());
  // The proxy is a temporary that is gone after this statement; the selection outlives it because
  // it belongs to the connection.
  remote::TSMGeralClient(Conexao()).RetornaLogotipoQuelt();
  cdsLogotipoQuelt.Close();
  cdsLogotipoQuelt.Open();
  ASSERT_EQ(cdsLogotipoQuelt.RecordCount(), 1);
  // The field is looked up as "ARQUIVO" here and as "arquivo" below, so both spellings must find
  // it.
  EXPECT_EQ(cdsLogotipoQuelt.FieldByName("ARQUIVO").DataType(), remote::TTipoDado::tdBlob);
  EXPECT_EQ(cdsLogotipoQuelt.FieldByName("arquivo").AsBytes(), appserver::LogotipoDemo());
}

TEST_P(ProvidersTest, GeneralServicesAnswer) {
  remote::TSMGeralClient geral(Conexao());
  const std::time_t agora = std::time(nullptr);
  std::tm local{};
  localtime_r(&agora, &local);
  // tm_year counts from 1900, so 125 means 2025. Local time is used, which assumes the server
  // reports its year in the same time zone.
  EXPECT_EQ(geral.RetornaAnoServidor(), local.tm_year + 1900);
  EXPECT_NO_THROW(geral.BuscaDataServer());
}

// The provider answers what the last call on this connection selected:
// before any call it has the fields and no rows, and a later call replaces
// the earlier selection.
TEST_P(ProvidersTest, AFetchReturnsTheRowsOfTheLastCallOnThisConnection) {
  TClientDataSet cdsAlunosDaTurma(ds::cdsAlunosDaTurma, Conexao());
  cdsAlunosDaTurma.Open();
  EXPECT_TRUE(cdsAlunosDaTurma.IsEmpty());
  ASSERT_EQ(cdsAlunosDaTurma.FieldDefs().size(), 3u);
  EXPECT_EQ(cdsAlunosDaTurma.FieldDefs()[0].Nome, "RM");

  TSMRotulixClient proxy(Conexao());
  proxy.AlunosDaTurma(1, 2);
  // No fetch happens between the two calls, so the first selection must vanish without ever having
  // been read.
  proxy.AlunosDaTurma(2, 2);
  EXPECT_EQ(Reabre(cdsAlunosDaTurma, "RM"),
            ColunaDoBanco(FServidor, "SELECT rm FROM matriculas WHERE id_turma = 2 AND id_disciplina = 2 "
                                     "ORDER BY num_linha"));
  // Another connection's calls do not change this one's selection.
  auto outro = Entra(FServidor, kSecretaria);
  TSMRotulixClient(outro->SQLConexaoDataSnapQueltDrevik).AlunosDaTurma(3, 2);
  // Still class 2, whose first RM starts with 202402, and not the class 3 rows that the other
  // session has just selected.
  EXPECT_EQ(Reabre(cdsAlunosDaTurma, "RM").front().substr(0, 6), "202402");
}

ROTULIX_EM_CADA_BACKEND(ProvidersTest);

}  // namespace
}  // namespace rotulix::test
