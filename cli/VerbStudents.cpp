/*
 * Prints the students of one class and subject as tab-separated text, read from data sets on the
 * application server. RunStudents signs in, then pairs a selecting call on the proxy with a reopen
 * of the matching data set, so what is fetched depends on the call made just before. Problems
 * leave as exceptions, which main reports and turns into exit code 1. Without ROTULIX_HAVE_REMOTE
 * the verb is not registered and main answers that it is unknown.
 */
#ifdef ROTULIX_HAVE_REMOTE
#include <iostream>
#include <stdexcept>

#include "cli/ServerSignIn.h"
#include "cli/VerbRegistry.h"
#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/DigitosIniciais.h"
#include "remote/SMRotulixClient.h"

namespace rotulix::cli {
namespace {

// Fetches one data set after the call that selects its rows.
void Reabre(remote::TClientDataSet& dataSet) {
  dataSet.Close();
  dataSet.Open();
}

int RunStudents(const std::vector<std::string>& args) {
  const TOpcoesServidorCli opcoes(args, {"--class", "--subject"});
  const auto idTurma = remote::InteiroDosDigitosIniciais(opcoes.Obrigatoria("--class"));
  const auto idDisciplina = remote::InteiroDosDigitosIniciais(opcoes.Obrigatoria("--subject"));
  // conexao refers to a member of dataModulo, and the data sets and proxy are built on it.
  // Declared before them, dataModulo is destroyed after them; keep that order.
  auto dataModulo = EntraNoServidor(opcoes);
  auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
  remote::TClientDataSet cdsTurma(remote::datasets::cdsTurma, conexao);
  remote::TClientDataSet cdsDisciplinasTurmas(remote::datasets::cdsDisciplinasTurmas, conexao);
  remote::TClientDataSet cdsAlunosDaTurma(remote::datasets::cdsAlunosDaTurma, conexao);
  conexao.SetConnected(true);
  remote::TSMRotulixClient proxy(conexao);
  proxy.SelecionaTurma(idTurma, dataModulo->IdProfessorComoTexto());
  Reabre(cdsTurma);
  proxy.SelecionaDisciplinaTurma(idTurma, idDisciplina);
  Reabre(cdsDisciplinasTurmas);
  // The class is tested first, so when both data sets come back empty the message names the class.
  if (cdsTurma.IsEmpty()) throw std::runtime_error("turma " + std::to_string(idTurma) + " não encontrada");
  if (cdsDisciplinasTurmas.IsEmpty()) {
    throw std::runtime_error("disciplina " + std::to_string(idDisciplina) + " não encontrada na turma");
  }
  proxy.AlunosDaTurma(idTurma, idDisciplina);
  Reabre(cdsAlunosDaTurma);
  std::cout << "# Turma: " << cdsTurma.FieldByName("descricao2").AsString()
            << "\n# Disciplina: " << cdsDisciplinasTurmas.FieldByName("disciplina").AsString() << "\n";
  // An empty roster counts as success: the notice goes to stderr, and stdout holds just the two
  // "#" lines without the column header.
  if (cdsAlunosDaTurma.IsEmpty()) {
    std::cerr << "Nenhum aluno matriculado nessa turma!\n";
    return kExitOk;
  }
  std::cout << "NUM_LINHA\tRM\tALUNO\n";
  for (cdsAlunosDaTurma.First(); !cdsAlunosDaTurma.Eof(); cdsAlunosDaTurma.Next()) {
    std::cout << cdsAlunosDaTurma.FieldByName("NUM_LINHA").AsString() << "\t"
              << cdsAlunosDaTurma.FieldByName("RM").AsString() << "\t"
              << cdsAlunosDaTurma.FieldByName("ALUNO").AsString() << "\n";
  }
  return kExitOk;
}

const VerbRegistration kStudents{{"students",
                                  std::string("students ") + kUsoServidor + " --class N --subject M",
                                  "List the students of a class and subject, from the application server.",
                                  RunStudents}};

}  // namespace
}  // namespace rotulix::cli
#endif
