#include <gtest/gtest.h>

#include <algorithm>

#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"

namespace rotulix::test {
namespace {

using remote::TClientDataSet;
using remote::TSMRotulixClient;
namespace ds = remote::datasets;

std::vector<std::string> Ordenados(std::vector<std::string> valores) {
  std::ranges::sort(valores);
  return valores;
}

class RestricaoProfessorTest : public TPorBackend {
 protected:
  std::vector<std::string> TurmasDoBanco(const std::string& condicao) {
    return Ordenados(ColunaDoBanco(FServidor, "SELECT id_turma FROM turmas WHERE " + condicao));
  }

  TServidorDeTeste FServidor{Opcoes()};
};

// A teacher sees only the classes the school's data gives that teacher,
// whatever identifier the client sends; staff see every class, or one
// teacher's when they ask for it.
TEST_P(RestricaoProfessorTest, ListaTurmasFollowsTheSignedInUserNotTheSentIdentifier) {
  const struct {
    TContaDeTeste conta;
    std::string enviado;
    std::string condicao;
  } casos[] = {
      {kAna, "%", "id_professor = 1"},
      {kAna, "2", "id_professor = 1"},
      {kAna, "-1", "id_professor = 1"},
      {kJoao, "%", "id_professor = 2"},
      {kJoao, "1", "id_professor = 2"},
      {kSecretaria, "%", "1 = 1"},
      {kSecretaria, "2", "id_professor = 2"},
      {kSecretaria, "9", "0 = 1"},
  };
  for (const auto& caso : casos) {
    auto dataModulo = Entra(FServidor, caso.conta);
    auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
    TClientDataSet cdsListaTurma(ds::cdsListaTurma, conexao);
    TSMRotulixClient(conexao).ListaTurmas("%", "%", "%", "%", caso.enviado);
    EXPECT_EQ(Ordenados(Reabre(cdsListaTurma, "ID_TURMA")), TurmasDoBanco(caso.condicao))
        << caso.conta.Login << " sending " << caso.enviado;
  }
}

// Every class-bound provider answers nothing for another teacher's class.
TEST_P(RestricaoProfessorTest, ATeacherCannotSelectAnotherTeachersClass) {
  auto ana = Entra(FServidor, kAna);
  auto& conexao = ana->SQLConexaoDataSnapQueltDrevik;
  const int propria = std::stoi(TurmasDoBanco("id_professor = 1").front());
  const int alheia = std::stoi(TurmasDoBanco("id_professor = 2").front());
  TClientDataSet cdsTurma(ds::cdsTurma, conexao);
  TClientDataSet cdsDisciplinasTurmas(ds::cdsDisciplinasTurmas, conexao);
  TClientDataSet cdsAlunosDaTurma(ds::cdsAlunosDaTurma, conexao);
  TClientDataSet cdsListaDisciplinaTurma(ds::cdsListaDisciplinaTurma, conexao);
  for (const int turma : {propria, alheia}) {
    const bool visivel = turma == propria;
    TSMRotulixClient proxy(conexao);
    proxy.SelecionaTurma(turma, "%");
    EXPECT_EQ(Reabre(cdsTurma, "descricao2").size(), visivel ? 1u : 0u) << turma;
    proxy.SelecionaDisciplinaTurma(turma, 1);
    EXPECT_EQ(Reabre(cdsDisciplinasTurmas, "disciplina").size(), visivel ? 1u : 0u) << turma;
    proxy.AlunosDaTurma(turma, 1);
    EXPECT_EQ(Reabre(cdsAlunosDaTurma, "RM").empty(), !visivel) << turma;
    proxy.ListaDisciplinasTurmas(turma, "%");
    EXPECT_EQ(Reabre(cdsListaDisciplinaTurma, "disciplina").empty(), !visivel) << turma;
  }
}

// "%" stands for any value; "%text%" finds text anywhere; other texts must
// match as typed (letters without regard to case).
TEST_P(RestricaoProfessorTest, ListaTurmasWildcards) {
  const struct {
    const char* curso;
    const char* turno;
    const char* serie;
    const char* grupo;
    std::string condicao;
  } casos[] = {
      {"%", "%", "%", "%", "1 = 1"},
      {"%Médio%", "%", "%", "%", "curso = 'Ensino Médio'"},
      {"%médio%", "%", "%", "%", "curso = 'Ensino Médio'"},
      {"%Fundamental%", "Tarde", "%", "%", "curso LIKE '%Fundamental%' AND turno = 'Tarde'"},
      {"%", "Manhã", "1", "%", "turno = 'Manhã' AND serie = '1'"},
      {"%", "%", "%", "B", "grupo = 'B'"},
      {"%", "%", "%", "b", "grupo = 'B'"},
      {"%Inform%", "Noite", "1", "A", "curso LIKE '%Informática%'"},
      {"Médio", "%", "%", "%", "0 = 1"},
      {"%", "Manh", "%", "%", "0 = 1"},
  };
  auto dataModulo = Entra(FServidor, kSecretaria);
  auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
  TClientDataSet cdsListaTurma(ds::cdsListaTurma, conexao);
  for (const auto& caso : casos) {
    TSMRotulixClient(conexao).ListaTurmas(caso.curso, caso.turno, caso.serie, caso.grupo, "%");
    EXPECT_EQ(Ordenados(Reabre(cdsListaTurma, "ID_TURMA")), TurmasDoBanco(caso.condicao))
        << caso.curso << "/" << caso.turno << "/" << caso.serie << "/" << caso.grupo;
  }
}

TEST_P(RestricaoProfessorTest, ListaDisciplinasTurmasFindsTheTextAnywhereInTheName) {
  auto dataModulo = Entra(FServidor, kAna);
  auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
  TClientDataSet cdsListaDisciplinaTurma(ds::cdsListaDisciplinaTurma, conexao);
  TSMRotulixClient(conexao).ListaDisciplinasTurmas(1, "%");
  const auto todas = Reabre(cdsListaDisciplinaTurma, "disciplina");
  ASSERT_GE(todas.size(), 4u);
  // Letters compare without regard to case, as far as ASCII goes ("LÍNGUA"
  // does not find "Língua"; "língua" does).
  auto minusculasAscii = [](std::string texto) {
    for (char& c : texto) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return texto;
  };
  for (const std::string trecho : {"ica", "língua", "LÍNGUA", "OGRAFIA", "xyz"}) {
    std::vector<std::string> esperadas;
    std::ranges::copy_if(todas, std::back_inserter(esperadas), [&](const std::string& nome) {
      return minusculasAscii(nome).find(minusculasAscii(trecho)) != std::string::npos;
    });
    TSMRotulixClient(conexao).ListaDisciplinasTurmas(1, "%" + trecho + "%");
    EXPECT_EQ(Reabre(cdsListaDisciplinaTurma, "disciplina"), esperadas) << trecho;
  }
}

ROTULIX_EM_CADA_BACKEND(RestricaoProfessorTest);

}  // namespace
}  // namespace rotulix::test
