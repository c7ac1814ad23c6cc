#ifdef ROTULIX_HAVE_APP
#include <iostream>
#include <string>

#include "app/escola/ServicoEscola.h"
#include "cli/ServerSignIn.h"
#include "cli/VerbRegistry.h"
#include "platform/text/TerminalText.h"
#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/DigitosIniciais.h"

namespace rotulix::cli {
namespace {

int RunStudents(const std::vector<std::string>& args) {
  const TOpcoesServidorCli opcoes(args, {"--class", "--subject"});
  // The numbers sent to the server, as the messages name them.
  const auto idTurma =
      std::to_string(remote::InteiroDosDigitosIniciais(opcoes.Obrigatoria("--class")));
  const auto idDisciplina =
      std::to_string(remote::InteiroDosDigitosIniciais(opcoes.Obrigatoria("--subject")));
  auto dataModulo = EntraNoServidor(opcoes);
  app::TServicoEscola escola(*dataModulo);
  const app::TDescricoesDaTurma descricoes = escola.ExigeTurmaEDisciplina(idTurma, idDisciplina);
  remote::TClientDataSet cdsAlunosDaTurma(remote::datasets::cdsAlunosDaTurma, escola.Conexao());
  cdsAlunosDaTurma.AbreComRegistros(escola.Alunos(idTurma, idDisciplina));
  std::cout << "# Turma: " << platform::EscapeForTerminal(descricoes.turma)
            << "\n# Disciplina: " << platform::EscapeForTerminal(descricoes.disciplina) << "\n";
  if (cdsAlunosDaTurma.IsEmpty()) {
    std::cerr << "Nenhum aluno matriculado nessa turma!\n";
    return kExitOk;
  }
  std::cout << "NUM_LINHA\tRM\tALUNO\n";
  for (cdsAlunosDaTurma.First(); !cdsAlunosDaTurma.Eof(); cdsAlunosDaTurma.Next()) {
    const auto campo = [&](const char* nome) {
      return platform::EscapeForTerminal(cdsAlunosDaTurma.FieldByName(nome).AsString());
    };
    std::cout << campo("NUM_LINHA") << "\t" << campo("RM") << "\t" << campo("ALUNO") << "\n";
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
