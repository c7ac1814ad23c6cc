#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"

namespace rotulix::test {
namespace {

// Fifty clients at once, teachers and staff mixed, each interleaving calls
// and fetches for classes of its own: every fetch must return the rows of
// that client's own last call, and a teacher never another teacher's class.
class Concorrencia : public TPorBackend {};

TEST_P(Concorrencia, FiftyClientsAtOnceEachSeeTheirOwnSelection) {
  // Fifty sign-ins at once as three logins from one address look like
  // guessing to the sign-in throttle, and are more connections than one
  // address may hold by default; neither is what this test is about.
  TServidorDeTeste servidor(Opcoes({"--signin-free-failures", "1000", "--signin-login-interval-ms",
                                    "0", "--max-connections-per-address", "64"}));
  const TContaDeTeste contas[] = {kAna, kJoao, kSecretaria};
  // The expected students of each class, subject 1, read from the file.
  std::map<int, std::vector<std::string>> esperados;
  for (int turma = 1; turma <= 6; ++turma) {
    esperados[turma] = ColunaDoBanco(servidor, "SELECT rm FROM matriculas WHERE id_disciplina = 1 AND id_turma = " +
                                                   std::to_string(turma) + " ORDER BY num_linha");
  }
  const auto turmasDe = [&servidor](const TContaDeTeste& conta) {
    std::vector<int> turmas;
    const auto condicao = conta.IdProfessor < 0 ? std::string("1 = 1") : "id_professor = " + std::to_string(conta.IdProfessor);
    for (const auto& id : ColunaDoBanco(servidor, "SELECT id_turma FROM turmas WHERE " + condicao)) {
      turmas.push_back(std::stoi(id));
    }
    return turmas;
  };

  constexpr int kClientes = 50;
  constexpr int kRodadas = 8;
  std::atomic<int> falhas{0};
  std::atomic<int> pares{0};
  std::vector<std::string> erros(kClientes);
  {
    std::vector<std::jthread> clientes;
    for (int i = 0; i < kClientes; ++i) {
      clientes.emplace_back([&, i] {
        try {
          const auto& conta = contas[i % 3];
          const auto turmas = turmasDe(conta);
          auto dataModulo = Entra(servidor, conta);
          auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
          remote::TClientDataSet alunos(remote::datasets::cdsAlunosDaTurma, conexao);
          for (int rodada = 0; rodada < kRodadas; ++rodada) {
            const int turma = turmas[static_cast<std::size_t>(i + rodada) % turmas.size()];
            remote::TSMRotulixClient(conexao).AlunosDaTurma(turma, 1);
            if (Reabre(alunos, "RM") != esperados[turma]) {
              ++falhas;
              erros[i] = "client " + std::to_string(i) + " class " + std::to_string(turma) + ": wrong rows";
            }
            ++pares;
          }
          // A teacher asking for another teacher's class gets nothing.
          if (conta.IdProfessor >= 0) {
            const int alheia = conta.IdProfessor == kAna.IdProfessor ? turmasDe(kJoao).front() : turmasDe(kAna).front();
            remote::TSMRotulixClient(conexao).AlunosDaTurma(alheia, 1);
            if (!Reabre(alunos, "RM").empty()) {
              ++falhas;
              erros[i] = "client " + std::to_string(i) + " saw another teacher's class";
            }
          }
        } catch (const std::exception& erro) {
          ++falhas;
          erros[i] = "client " + std::to_string(i) + ": " + erro.what();
        }
      });
    }
  }
  for (const auto& erro : erros) EXPECT_TRUE(erro.empty()) << erro;
  EXPECT_EQ(falhas.load(), 0);
  EXPECT_EQ(pares.load(), kClientes * kRodadas);
}

ROTULIX_EM_CADA_BACKEND(Concorrencia);

}  // namespace
}  // namespace rotulix::test
